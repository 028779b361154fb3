// The world steps the same way on every build and every run. The long-play
// level (every class of object, the spawners, a bot at the bat, scripted
// random values now and then), with hard bricks, more pendulums, a hinged
// pair and a capsule of every effect dropped onto the bat in turn, runs for
// 4500 steps from a fixed seed and the injected clock; at every
// 500th step a hash of the whole state is compared with a stored value: each
// object's fields, key frames, class record and the exact bits of its body,
// the game's counters, the generator's state and the sounds and labels of the
// last 500 steps. One random draw more or fewer, two draws swapped, or any
// change in the order of the step shows at the first checkpoint after it.
#include <iomanip>
#include <set>
#include <sstream>
#include <string>

#include "platform/clock.h"
#include "support/soak_scenario.h"
#include "world/level_builder.h"
#include "world/record_io.h"
#include "world_fixture.h"

namespace {

constexpr int kSteps = 4500;
constexpr int kCheckpointEvery = 500;
constexpr int kCheckpoints = kSteps / kCheckpointEvery;

// The state at steps 500, 1000, ... 4500.
//
// Refresh these only for a change that is meant to alter how the game plays
// (another random draw, a new effect, a different step), and say so in its
// commit message: the failure message prints the values to paste here. A
// change that is meant to keep behaviour (a restructuring, a rename, a table
// in place of code) must leave them as they are.
constexpr uint64_t kExpected[kCheckpoints] = {
    0x0b91df836229c642ull, 0x48ccdbbb539e421bull, 0xa4dada981f2dd282ull, 0x486ba577dba07301ull, 0xf53fa78828b9838bull,
    0x60ee4e650b6c1be7ull, 0x762257700f00b922ull, 0xe2ec9c4178fec4dbull, 0xc2c7bb1f34aa1446ull,
};

// FNV-1a over 64 bits: simple, stable, and no two orders of the same bytes
// give the same value in practice.
class state_hash {
 public:
  void Bytes(const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
      Value = (Value ^ p[i]) * 0x100000001B3ull;
    }
  }
  void U32(uint32_t v) { Bytes(&v, sizeof v); }
  void I32(int32_t v) { Bytes(&v, sizeof v); }
  void F32(float v) { Bytes(&v, sizeof v); }  // the bit pattern
  void Reals(const dReal* v, int n) { Bytes(v, sizeof(dReal) * static_cast<size_t>(n)); }

  uint64_t Value = 0xCBF29CE484222325ull;
};

std::string Hex(uint64_t v) {
  std::ostringstream s;
  s << "0x" << std::hex << std::setw(16) << std::setfill('0') << v;
  return s.str();
}

void HashObject(state_hash& h, const game_object& o) {
  h.U32(o.Template != nullptr ? o.Template->KindId : 0);
  h.U32(o.GetType());
  h.I32(o.State);
  h.I32(o.Image);
  h.U32(o.Colour);
  h.F32(o.Scale);
  h.I32(o.Tick);
  h.U32(static_cast<uint32_t>(o.Keys.Size()));
  for (const key_frame& k : o.Keys) {
    h.U32(k.Colour);
    h.F32(k.Scale);
    h.I32(k.Tick);
  }
  if (o.Body != nullptr) {
    h.Reals(dBodyGetPosition(o.Body), 3);
    h.Reals(dBodyGetQuaternion(o.Body), 4);
    h.Reals(dBodyGetLinearVel(o.Body), 3);
    h.Reals(dBodyGetAngularVel(o.Body), 3);
    h.I32(dBodyGetNumJoints(o.Body));
  } else if (o.Geom != nullptr) {
    h.Reals(dGeomGetPosition(o.Geom), 3);
    dQuaternion q;
    dGeomGetQuaternion(o.Geom, q);
    h.Reals(q, 4);
  }
  // The class's own fields (speeds, kinds, weapons, damage, headings...) as
  // its level record holds them.
  memory_writer record;
  EXPECT_EQ(o.Save(record), 0);
  h.Bytes(record.Bytes.Begin(), record.Bytes.Size());
}

// The long-play level with what it leaves out: hard bricks, the other
// pendulums, moving bricks along x, and two bricks on a hinge.
void StartRun(game& g) {
  StartSoak(g);
  world& w = *g.World;
  PlaceObject(w, 0x121, 4.6f, 8.4f, kPlayPlaneZ, 0);
  PlaceObject(w, 0x122, 5.5f, 8.4f, kPlayPlaneZ, 0);
  PlaceObject(w, 0x124, 6.4f, 8.4f, kPlayPlaneZ, 0);
  PlaceObject(w, 0x123, 7.3f, 8.4f, kPlayPlaneZ, 0);
  PlaceObject(w, 0x117, 8.2f, 8.4f, kPlayPlaneZ, 0);
  PlaceObject(w, 0x131, 9.4f, 8.4f, kPlayPlaneZ, 0);
  PlaceObject(w, 0x113, 4.0f, 4.0f, kPlayPlaneZ, 0);
  PlaceObject(w, 0x152, 8.5f, 4.0f, kPlayPlaneZ, 0);
  game_object* left = PlaceObject(w, 0x118, 4.4f, 5.2f, kPlayPlaneZ, 0);
  game_object* right = PlaceObject(w, 0x118, 4.9f, 5.2f, kPlayPlaneZ, 0);
  JoinHinge(w, left, right, 4.65f, 5.2f, -1.0f, 1.0f, 0.3f, 1000.0f);
}

// The bot of the long-play level, and every 137 steps a capsule dropped right
// onto the bat, each effect in turn, the weapons first.
void BeforeStep(game& g, int step, soak_tally* tally) {
  SoakBeforeStep(g, step, tally);
  if (step % 137 != 0) return;
  const game_object* b = object_handles::Resolve(g.BatHandle);
  if (b == nullptr) return;
  int balls = 0;
  for (const game_object* o = g.World->Objects.Begin(); o != g.World->Objects.End(); o = o->Next) {
    balls += o->GetType() == kTypeBall;
  }
  const uint32_t capsules[16] = {0x50d, 0x510, 0x508, 0x503, 0x501, 0x502, 0x504, 0x505,
                                 0x506, 0x507, 0x509, 0x50a, 0x50b, 0x50c, 0x50e, 0x50f};
  const uint32_t kind = capsules[(step / 137 - 1) % 16];
  if (kind == 0x503 && balls >= 3) return;
  const dReal* p = b->GetPosition();
  SpawnKindAt(g.World, kind, static_cast<float>(p[0]), static_cast<float>(p[1]) + 0.05f, kPlayPlaneZ);
}

class DeterminismTest : public WorldTest {
 protected:
  // Everything the run has decided up to now; the sounds and labels since the
  // last checkpoint are taken into it and dropped.
  uint64_t HashState() {
    state_hash h;
    h.I32(Game->Score);
    h.I32(Game->SpareBalls);
    h.I32(Game->BallsInPlay);
    h.I32(Game->State);
    h.U32(Game->Tick);
    h.U32(Game->PlayTime);
    h.U32(RandState());
    h.U32(World->Objects.Count());
    for (const float c : World->CameraTarget) h.F32(c);
    for (const game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
      HashObject(h, *o);
    }
    for (const sound_event& s : Sink.Sounds) {
      h.I32(s.Slot);
      h.U32(s.Positioned ? 1 : 0);
      h.F32(s.X);
      h.F32(s.Y);
      h.F32(s.Z);
      h.U32(s.Repeats);
    }
    for (const int32_t row : Sink.Labels) h.I32(row);
    Sink.Sounds.clear();
    Sink.Labels.clear();
    return h.Value;
  }

  // What the run has gone through so far.
  void Tally() {
    for (const game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
      Types.insert(o->GetType());
      if (o->State == STATE_DYING) Dying.insert(o->Template->GetType());
      if (o->Body == nullptr) continue;
      for (int i = 0; i < dBodyGetNumJoints(o->Body); ++i) {
        JointTypes.insert(dJointGetType(dBodyGetJoint(o->Body, i)));
      }
    }
    for (const int32_t row : Sink.Labels) Labels.insert(row);
  }

  std::set<uint32_t> Types;
  std::set<int> JointTypes;
  std::set<int32_t> Labels;
  std::set<uint32_t> Dying;  // template classes of the objects seen breaking or fading
};

TEST_F(DeterminismTest, LongPlayHashesMatchTheStoredCheckpoints) {
  StartRun(*Game);
  soak_tally tally;
  uint64_t actual[kCheckpoints] = {};
  int first_divergence = 0;
  for (int step = 1; step <= kSteps; ++step) {
    BeforeStep(*Game, step, &tally);
    Clock.AdvanceMilliseconds(20);
    Game->Step();
    object_handles::AdvanceStamp();
    Tally();
    if (step % kCheckpointEvery == 0) {
      const int i = step / kCheckpointEvery - 1;
      actual[i] = HashState();
      if (actual[i] != kExpected[i] && first_divergence == 0) first_divergence = step;
    }
  }

  if (first_divergence != 0) {
    std::ostringstream report;
    report << "the run first differs from the stored state at step " << first_divergence
           << "\n  step  expected            actual\n";
    for (int i = 0; i < kCheckpoints; ++i) {
      report << std::setw(6) << (i + 1) * kCheckpointEvery << "  " << Hex(kExpected[i]) << "  " << Hex(actual[i])
             << (actual[i] != kExpected[i] ? "  differs" : "") << "\n";
    }
    report << "If the change is meant to alter how the game plays, paste these values into "
              "kExpected of tests/world/test_determinism.cpp and say so in the commit:\n";
    for (int i = 0; i < kCheckpoints; ++i) report << "    " << Hex(actual[i]) << "ull,\n";
    ADD_FAILURE() << report.str();
  }

  // The run went through every class of object, both kinds of joint, every
  // capsule effect (one label row each) and lost and served balls: a scenario
  // that stops exercising one is noticed, not only one that plays differently.
  const uint32_t every_type[] = {
      kTypeObject,   kTypeBat,           kTypeBall,     kTypeBrick, kTypeStorage,  kTypeMovingBrick, kTypeCarrier,
      kTypeParticle, kTypeImageParticle, kTypeModifier, kTypeBomb,  kTypeShot,     kTypeFlame,       kTypeRocket,
      kTypeStar,     kTypeFighter,       kTypeScout,    kTypeFog,   kTypeBackdrop,
  };
  for (const uint32_t type : every_type) {
    EXPECT_EQ(Types.count(type), 1u) << "no object of type 0x" << std::hex << type;
  }
  EXPECT_EQ(JointTypes.count(dJointTypeBall), 1u);
  EXPECT_EQ(JointTypes.count(dJointTypeHinge), 1u);
  EXPECT_EQ(Labels.size(), 16u) << "a capsule of every effect caught";
  EXPECT_GT(tally.Serves, 0);
  // What breaks, explodes, is caught or falls did so.
  const uint32_t every_end[] = {
      kTemplateBrick, kTemplatePendulum, kTemplateStorage, kTemplateMovingBrick, kTemplateCarrier,
      kTemplateBomb,  kTemplateFighter,  kTemplateScout,   kTemplateModifier,    kTemplateStar,
  };
  for (const uint32_t type : every_end) {
    EXPECT_EQ(Dying.count(type), 1u) << "nothing of template class 0x" << std::hex << type << " seen breaking";
  }
}

}  // namespace
