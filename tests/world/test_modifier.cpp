/*
 * Drops capsules onto a bat in a physics world and checks what a catch does to balls, bat, score,
 * sounds, labels and the objects thrown off. A capsule spawned at the bat's own point is caught by
 * the first OBJECT_TICK it gets, and the tests send that message by hand, so the results show the
 * catch alone and not a whole world step. State carries over between catches within a test, so a
 * test that needs a clean start resets the world, game and sinks itself. Two tests without the
 * fixture hold the effect table against the templates. The last one swaps the global game system
 * for a local one while it makes its catches.
 */
#include <cmath>

#include <string>

#include "engine/game_system.h"
#include "engine/widget.h"
#include "engine/widget_fakes.h"
#include "world/ball.h"
#include "world/bat.h"
#include "world/modifier.h"
#include "world/record_io.h"
#include "world/templates.h"
#include "world_fixture.h"

namespace {

// Keeps one bat at (6.4, 1.7), the point where Drop puts its capsules. Bat is a plain pointer to
// an object of the world, so it must be fetched again after ClearObjects.
class CapsuleTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Bat = static_cast<bat*>(SpawnKind(0x200, 6.4f, 1.7f, kPlayPlaneZ));
    ASSERT_NE(Bat, nullptr);
    // The type check backs the unchecked static_cast above; both asserts stop a test before it
    // works on a missing or wrong object.
    ASSERT_EQ(Bat->GetType(), kTypeBat);
  }
  // The default velocity (0.6, 0.8) has length 1, since 0.36 + 0.64 = 1. It goes to the physics
  // body only; the ball's Speed is a separate field that tests set themselves. A failed spawn
  // comes back as null, with no velocity set.
  ball* AddBall(float x, float y, float vx = 0.6f, float vy = 0.8f) {
    ball* b = static_cast<ball*>(SpawnKind(0x300, x, y, kPlayPlaneZ));
    if (b != nullptr) dBodySetLinearVel(b->Body, vx, vy, 0);
    return b;
  }
  // Spawning on the bat's coordinates makes the next tick a catch. The capsule is not ticked here,
  // so a caller can still change it or send it other messages first.
  modifier* Drop(uint32_t kind) { return static_cast<modifier*>(SpawnKind(kind, 6.4f, 1.7f, kPlayPlaneZ)); }
  bat* Bat = nullptr;
  widget_label_sink ProgramLabels;  // what the shell gives its world
};

// One catch: the state before it, the state wanted after it, and its side effects. The flag good
// picks which score and which set of thrown objects the loop expects.
struct capsule_case {
  uint32_t kind;
  float speed;        // of the ball before
  int32_t ball_kind;  // before
  int32_t sats;       // before
  int32_t size;       // bat size level before
  float want_speed;
  int32_t want_kind;
  int32_t want_sats;
  int32_t want_size;
  int sparks;  // of kind 0x415
  int32_t sound;
  int32_t row;
  bool good;
};

// Effects with a limit get a row that changes something and a row already at the limit. For 0x501,
// speed 3.5 rises to 4.0 with 5 sparks, while 4.0 stays 4.0 with none; sound, label and score are
// the same in both. The bat size effects differ: they throw their 6 sparks at the limit too.
TEST_F(CapsuleTest, EveryEffectAtAndInsideItsLimits) {
  const capsule_case cases[] = {
      {0x501, 3.5f, BALL_NORMAL, 0, 0, 4.0f, BALL_NORMAL, 0, 0, 5, 9, 8, false},
      {0x501, 4.0f, BALL_NORMAL, 0, 0, 4.0f, BALL_NORMAL, 0, 0, 0, 9, 8, false},
      {0x502, 1.0f, BALL_NORMAL, 0, 0, 0.5f, BALL_NORMAL, 0, 0, 5, 10, 9, true},
      {0x502, 0.5f, BALL_NORMAL, 0, 0, 0.5f, BALL_NORMAL, 0, 0, 0, 10, 9, true},
      {0x504, 2.0f, BALL_NORMAL, 0, 0, 2.0f, BALL_NORMAL, 0, 0, 0, 17, 11, true},
      {0x505, 2.0f, BALL_NORMAL, 0, 1, 2.0f, BALL_NORMAL, 0, 2, 6, 11, 12, true},
      {0x505, 2.0f, BALL_NORMAL, 0, 2, 2.0f, BALL_NORMAL, 0, 2, 6, 11, 12, true},
      {0x506, 2.0f, BALL_NORMAL, 0, -1, 2.0f, BALL_NORMAL, 0, -2, 6, 12, 13, false},
      {0x506, 2.0f, BALL_NORMAL, 0, -2, 2.0f, BALL_NORMAL, 0, -2, 6, 12, 13, false},
      {0x507, 2.0f, BALL_NORMAL, 0, 0, 2.0f, BALL_NORMAL, 0, 0, 0, 23, 14, true},
      {0x508, 2.0f, BALL_NORMAL, 0, 0, 2.0f, BALL_NORMAL, 0, 0, 0, 15, 15, true},
      {0x50d, 2.0f, BALL_NORMAL, 0, 0, 2.0f, BALL_NORMAL, 0, 0, 0, 18, 16, true},
      {0x510, 2.0f, BALL_NORMAL, 0, 0, 2.0f, BALL_NORMAL, 0, 0, 0, 18, 17, true},
      {0x509, 2.0f, BALL_NORMAL, 0, 0, 2.0f, BALL_BIG, 0, 0, 9, 24, 18, true},
      {0x509, 2.0f, BALL_SMALL, 0, 0, 2.0f, BALL_NORMAL, 0, 0, 9, 24, 18, true},
      {0x509, 2.0f, BALL_CUBE, 0, 0, 2.0f, BALL_NORMAL, 0, 0, 9, 24, 18, true},
      {0x509, 2.0f, BALL_BIG, 0, 0, 2.0f, BALL_BIG, 0, 0, 0, 24, 18, true},
      {0x509, 2.0f, BALL_BLADE, 0, 0, 2.0f, BALL_BLADE, 0, 0, 0, 24, 18, true},
      {0x509, 2.0f, BALL_COMET, 0, 0, 2.0f, BALL_COMET, 0, 0, 0, 24, 18, true},
      {0x50a, 2.0f, BALL_NORMAL, 0, 0, 2.0f, BALL_SMALL, 0, 0, 9, 25, 19, false},
      {0x50a, 2.0f, BALL_BIG, 0, 0, 2.0f, BALL_NORMAL, 0, 0, 9, 25, 19, false},
      {0x50a, 2.0f, BALL_COMET, 0, 0, 2.0f, BALL_NORMAL, 0, 0, 9, 25, 19, false},
      {0x50a, 2.0f, BALL_SMALL, 0, 0, 2.0f, BALL_SMALL, 0, 0, 0, 25, 19, false},
      {0x50a, 2.0f, BALL_CUBE, 0, 0, 2.0f, BALL_CUBE, 0, 0, 0, 25, 19, false},
      {0x50b, 2.0f, BALL_NORMAL, 0, 0, 2.0f, BALL_CUBE, 0, 0, 4, 13, 20, false},
      {0x50b, 2.0f, BALL_CUBE, 0, 0, 2.0f, BALL_CUBE, 0, 0, 0, 13, 20, false},
      {0x50c, 2.0f, BALL_NORMAL, 0, 0, 2.0f, BALL_BLADE, 0, 0, 8, 16, 21, true},
      {0x50c, 2.0f, BALL_BLADE, 0, 0, 2.0f, BALL_BLADE, 0, 0, 0, 16, 21, true},
      {0x50e, 2.0f, BALL_CUBE, 0, 0, 2.0f, BALL_COMET, 0, 0, 8, 16, 22, true},
      {0x50f, 2.0f, BALL_NORMAL, 2, 0, 2.0f, BALL_NORMAL, 3, 0, 8, 16, 23, true},
      {0x50f, 2.0f, BALL_NORMAL, 3, 0, 2.0f, BALL_NORMAL, 3, 0, 0, 16, 23, true},
  };
  for (const capsule_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind 0x" << std::hex << c.kind << std::dec << " speed " << c.speed << " ball "
                                    << c.ball_kind << " size " << c.size);
    // A fresh playfield: the bat, one moving ball, the capsule on the bat.
    World->ClearObjects();
    // Score, spare balls and the sinks would otherwise add up from row to row, while the checks
    // below compare with absolute values.
    Game->Score = 0;
    Game->SpareBalls = 3;
    Sink.Sounds.clear();
    Sink.Labels.clear();
    // ClearObjects took the previous bat along, so the old pointer must not be used again.
    Bat = static_cast<bat*>(SpawnKind(0x200, 6.4f, 1.7f, kPlayPlaneZ));
    Bat->SetSize(c.size);
    ball* b = AddBall(4.0f, 5.0f);
    ASSERT_NE(b, nullptr);
    b->Speed = c.speed;
    b->SetKind(c.ball_kind);
    b->Satellites = c.sats;
    // An arbitrary nonzero mark: a restarted ball shows 0 afterwards, an untouched one still 77.
    b->Tick = 77;
    modifier* m = Drop(c.kind);
    ASSERT_NE(m, nullptr);
    // A colour no effect would give by chance, to show that the fade starts from the capsule's own
    // look at the moment of the catch.
    m->Colour = 0xFF123456;
    // Only the capsule is ticked. A full world step would also tick the ball and spoil the check
    // on its Tick.
    m->OnMessage(OBJECT_TICK, 0, 0);

    EXPECT_FLOAT_EQ(b->Speed, c.want_speed);
    EXPECT_EQ(b->Kind, c.want_kind);
    EXPECT_EQ(b->Satellites, c.want_sats);
    EXPECT_EQ(Bat->SizeLevel, c.want_size);
    EXPECT_EQ(CountKind(0x415), c.sparks);
    // A changed ball restarts its tick under new keys; an unchanged one keeps them.
    const bool ball_changed = c.sparks > 0 && c.kind != 0x505 && c.kind != 0x506;
    // Sparks stand for a change of the ball, except with 0x505 and 0x506, whose sparks belong to
    // the bat; those two must leave the ball's tick and keys alone.
    EXPECT_EQ(b->Tick, ball_changed ? 0 : 77);
    EXPECT_EQ(b->Keys.Size(), ball_changed ? 2u : 0u);
    // One sound and one label come with each catch, even if the effect is at its limit. The size
    // asserts also guard the reads of element 0.
    ASSERT_EQ(Sink.Sounds.size(), 1u);
    EXPECT_EQ(Sink.Sounds[0].Slot, c.sound);
    EXPECT_FALSE(Sink.Sounds[0].Positioned);
    EXPECT_EQ(Sink.Sounds[0].Repeats, 1u);
    ASSERT_EQ(Sink.Labels.size(), 1u);
    EXPECT_EQ(Sink.Labels[0], c.row);
    // The score follows the kind of capsule and not whether anything changed: 0x505 on a bat
    // already at size 2 still pays 150.
    EXPECT_EQ(Game->Score, c.good ? 150 : 0);
    EXPECT_EQ(Game->SpareBalls, c.kind == 0x504 ? 4 : 3);
    // Good and bad catches throw separate sets of 8 + 8 + 1 objects. Checking the zeros too shows
    // that the sets never mix.
    EXPECT_EQ(CountKind(0x42a), c.good ? 8 : 0);
    EXPECT_EQ(CountKind(0x42b), c.good ? 8 : 0);
    EXPECT_EQ(CountKind(0x413), c.good ? 1 : 0);
    EXPECT_EQ(CountKind(0x422), c.good ? 0 : 8);
    EXPECT_EQ(CountKind(0x42c), c.good ? 0 : 8);
    EXPECT_EQ(CountKind(0x40e), c.good ? 0 : 1);
    EXPECT_EQ(Bat->Magnet, c.kind == 0x507 ? 1 : 0);
    // The capsule fades out as it drifts down.
    EXPECT_EQ(m->State, STATE_DYING);
    EXPECT_EQ(m->Tick, 0);
    ASSERT_EQ(m->Keys.Size(), 2u);
    EXPECT_EQ(m->Keys[0].Colour, 0xFF123456u);
    EXPECT_FLOAT_EQ(m->Keys[1].Scale, 3.0f);
    // Half the falling speed of an uncaught capsule, which is -0.5 along y.
    EXPECT_NEAR(dBodyGetLinearVel(m->Body)[1], -0.25, 1e-9);
  }
}

// A ball at rest has no direction, and scaling a zero vector to length 1 would divide by zero. The
// sparks must fall back to the x axis with finite numbers.
TEST_F(CapsuleTest, SpeedSparksOnABallAtRestPointAlongX) {
  ball* b = AddBall(4.0f, 5.0f, 0.0f, 0.0f);
  b->Speed = 2.0f;
  Drop(0x501)->OnMessage(OBJECT_TICK, 0, 0);
  int sparks = 0;
  for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
    if (o->Template->KindId != 0x415) continue;
    ++sparks;
    const dReal* r = o->GetRotation();
    // An ODE rotation is 3 rows of 4 values, so 12 entries cover the matrix with its padding.
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(std::isfinite(r[i]));
    EXPECT_NEAR(r[0], 1.0, 1e-9);
    EXPECT_NEAR(o->Heading(), 0.0f, 1e-6);
    EXPECT_NEAR(o->GetPosition()[0], 4.0, 1e-6);  // no direction to run ahead in
  }
  EXPECT_EQ(sparks, 5);
  // No expectation follows: getting through the steps is the check.
  for (int i = 0; i < 5; ++i) World->Step();  // and the physics takes it
}

// Velocity (0, 2) gives the direction (0, 1), a quarter turn about z. Entry 4 of the rotation
// starts its second row, so it is the y part of the first axis and must be sin 90° = 1.
TEST_F(CapsuleTest, SpeedSparksRunAheadAlongTheBallsPath) {
  ball* b = AddBall(4.0f, 5.0f, 0.0f, 2.0f);  // straight up
  b->Speed = 2.0f;
  Drop(0x501)->OnMessage(OBJECT_TICK, 0, 0);
  // With no sparks at all this stays 0 and fails the last check, so the expectations inside the
  // loop cannot be skipped unnoticed.
  float max_y = 0;
  for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
    if (o->Template->KindId != 0x415) continue;
    max_y = std::fmax(max_y, static_cast<float>(o->GetPosition()[1]));
    // The turn about z to the direction of travel: the first axis along +y.
    EXPECT_NEAR(o->GetRotation()[4], 1.0, 1e-6);
    EXPECT_NEAR(dBodyGetLinearVel(o->Body)[1], 1.0, 1e-6);
  }
  EXPECT_NEAR(max_y, 6.0f, 1e-5);  // five sparks, the farthest 1.0 ahead
}

// The steps build on one another, so their order matters. The first cannon fills A; launcher,
// flamethrower and second cannon then replace each other in B, and a third cannon finds both
// mounts taken and changes nothing.
TEST_F(CapsuleTest, WeaponMountSequence) {
  const struct {
    uint32_t kind;
    int32_t a, b;
  } steps[] = {
      {0x508, WEAPON_CANNON, WEAPON_NONE},         {0x50d, WEAPON_CANNON, WEAPON_LAUNCHER},
      {0x510, WEAPON_CANNON, WEAPON_FLAMETHROWER}, {0x508, WEAPON_CANNON, WEAPON_CANNON},
      {0x508, WEAPON_CANNON, WEAPON_CANNON},
  };
  for (const auto& s : steps) {
    Drop(s.kind)->OnMessage(OBJECT_TICK, 0, 0);
    EXPECT_EQ(Bat->WeaponA, s.a);
    EXPECT_EQ(Bat->WeaponB, s.b);
    // The bat's flash starts anew at every step, also at the last one, which leaves the weapons as
    // they were.
    EXPECT_EQ(Bat->Tick, 0);
    EXPECT_EQ(Bat->Keys.Size(), 3u);
    EXPECT_FLOAT_EQ(Bat->Scale, 0.2f);
  }
}

TEST_F(CapsuleTest, SplitOfThreeBallsOneHeldGivesSixNoneHeld) {
  ball* held = AddBall(6.4f, 1.9f, 0, 0);
  // A joint between bat and ball is what holding means here. The split has to remove it, or the
  // ball would stay tied to the bat.
  dJointID j = dJointCreateBall(World->PhysicsWorld, nullptr);
  dJointAttach(j, Bat->Body, held->Body);
  dJointSetBallAnchor(j, 6.4, 1.9, 3.84);
  ball* fast = AddBall(3.0f, 6.0f);
  // Kind, speed and satellites all differ from a new ball's, so the checks can tell what a copy
  // takes over (kind and speed) from what it does not (satellites).
  fast->Speed = 3.0f;
  fast->SetKind(BALL_BLADE);
  fast->Satellites = 2;
  AddBall(9.0f, 7.0f);
  // Makes sure the ball really is held, since the zero checked after the catch would mean nothing
  // otherwise.
  ASSERT_EQ(dBodyGetNumJoints(Bat->Body), 1);
  Drop(0x503)->OnMessage(OBJECT_TICK, 0, 0);
  EXPECT_EQ(CountKind(0x300), 6);
  EXPECT_EQ(dBodyGetNumJoints(Bat->Body), 0);
  EXPECT_EQ(dBodyGetNumJoints(held->Body), 0);
  // The copies: after the originals, at rest where their ball is, same kind and speed.
  int copies = 0;
  bool after_originals = false;
  for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
    if (o->GetType() != kTypeBall) continue;
    ball* c = static_cast<ball*>(o);
    // Two originals are known by pointer. The first other ball met is the third original, because
    // copies are appended behind the originals; what remains are the copies.
    if (c == held || c == fast) continue;
    if (!after_originals) {  // the third original
      after_originals = true;
      continue;
    }
    ++copies;
    const dReal* v = dBodyGetLinearVel(c->Body);
    EXPECT_EQ(v[0], 0.0);
    EXPECT_EQ(v[1], 0.0);
    EXPECT_EQ(c->Satellites, 0);
    EXPECT_EQ(dBodyGetNumJoints(c->Body), 0);
  }
  EXPECT_EQ(copies, 3);
  // The copies come last, in backward order of their balls.
  game_object* last = World->Objects.Back();
  while (last->GetType() != kTypeBall) last = last->Prev;
  // The originals stand as held, fast, third, so copying backward appends third, fast, held. The
  // last ball in the list is therefore the copy of held, at x 6.4, and the ball before it the copy
  // of fast. Other objects thrown by the catch may stand between and are stepped over.
  ball* copy_of_held = static_cast<ball*>(last);
  EXPECT_NEAR(copy_of_held->GetPosition()[0], 6.4, 1e-5);
  ball* copy_of_fast = static_cast<ball*>(copy_of_held->Prev);
  while (copy_of_fast->GetType() != kTypeBall) copy_of_fast = static_cast<ball*>(copy_of_fast->Prev);
  EXPECT_EQ(copy_of_fast->Kind, BALL_BLADE);
  EXPECT_FLOAT_EQ(copy_of_fast->Speed, 3.0f);
  EXPECT_EQ(Game->Score, 150);
}

// Size 2 is the upper limit, so the level cannot show that the catch worked; the dropped joint,
// the green flash and the sparks do.
TEST_F(CapsuleTest, BatSizeAtItsLimitStillReleasesAndFlashes) {
  Bat->SetSize(2);
  ball* held = AddBall(6.4f, 1.9f, 0, 0);
  dJointID j = dJointCreateBall(World->PhysicsWorld, nullptr);
  dJointAttach(j, Bat->Body, held->Body);
  dJointSetBallAnchor(j, 6.4, 1.9, 3.84);
  Drop(0x505)->OnMessage(OBJECT_TICK, 0, 0);
  EXPECT_EQ(Bat->SizeLevel, 2);
  EXPECT_EQ(dBodyGetNumJoints(Bat->Body), 0);
  EXPECT_EQ(Bat->Colour, 0xFF00FF00u);
  EXPECT_FLOAT_EQ(Bat->Scale, 1.2f);
  EXPECT_EQ(CountKind(0x415), 6);
}

TEST_F(CapsuleTest, FallsUntilItMeetsTheBatAndEndsAfterThirtyTicks) {
  // Far enough from the bat that the ticks before the move catch nothing.
  modifier* m = static_cast<modifier*>(SpawnKind(0x507, 3.0f, 8.0f, kPlayPlaneZ));
  m->Keys.PushBack(key_frame(0, 0x00FFFFFF, 0.1f));
  m->Keys.PushBack(key_frame(2, 0xFFFFFFFF, 1.0f));
  m->OnMessage(OBJECT_TICK, 0, 0);
  EXPECT_EQ(m->State, STATE_ACTIVE);
  EXPECT_NEAR(dBodyGetLinearVel(m->Body)[1], -0.5, 1e-9);
  EXPECT_TRUE(Sink.Sounds.empty());
  m->OnMessage(OBJECT_TICK, 0, 0);
  m->OnMessage(OBJECT_TICK, 0, 0);  // past its grow-in: keys emptied, look kept
  EXPECT_TRUE(m->Keys.Empty());
  EXPECT_EQ(m->Colour, 0xFFFFFFFFu);
  // Caught: then it catches nothing more, and ends on its 31st tick.
  World->MoveObject(m, 6.4f, 1.7f, kPlayPlaneZ);
  m->OnMessage(OBJECT_TICK, 0, 0);
  EXPECT_EQ(m->State, STATE_DYING);
  // The capsule still lies on the bat during these ticks. The single sound and the score of 150 at
  // the end show that a dying capsule is not caught again.
  for (int i = 0; i < 30; ++i) m->OnMessage(OBJECT_TICK, 0, 0);
  EXPECT_EQ(m->State, STATE_DYING);
  m->OnMessage(OBJECT_TICK, 0, 0);
  EXPECT_EQ(m->State, STATE_FINISHED);
  EXPECT_EQ(Sink.Sounds.size(), 1u);
  EXPECT_EQ(Game->Score, 150);
}

// The outcome is read after the tick that follows the hit: away from the bat the capsule finishes,
// on the bat the catch wins and the capsule fades out as usual.
TEST_F(CapsuleTest, AHitEndsItUnlessTheNextTickCatches) {
  modifier* away = static_cast<modifier*>(SpawnKind(0x504, 3.0f, 8.0f, kPlayPlaneZ));
  away->OnMessage(OBJECT_HIT, 0, 0);
  away->OnMessage(OBJECT_TICK, 0, 0);
  EXPECT_EQ(away->State, STATE_FINISHED);
  modifier* caught = Drop(0x504);
  caught->OnMessage(OBJECT_HIT, 0, 0);
  caught->OnMessage(OBJECT_TICK, 0, 0);
  EXPECT_EQ(caught->State, STATE_DYING);
  // A 0x504 catch adds one ball, and only the second capsule was caught.
  EXPECT_EQ(Game->SpareBalls, 11);
}

// The script holds two numbers. Getting 12345 afterwards proves that the catch took exactly one:
// with none taken Rand would return r. The values of r are both ends of the range and the two
// sides of its middle.
TEST_F(CapsuleTest, OneRandomDrawPerCatch) {
  for (const int32_t r : {0, 16383, 16384, 32767}) {
    RandScript({r, 12345});
    Drop(0x502)->OnMessage(OBJECT_TICK, 0, 0);
    EXPECT_EQ(Rand(), 12345);
  }
}

TEST_F(CapsuleTest, StartLeavesTheTickAndRecordIsGeneric) {
  modifier* m = static_cast<modifier*>(SpawnKind(0x50f, 3.0f, 8.0f, kPlayPlaneZ));
  m->Tick = 9;
  m->OnMessage(OBJECT_START, 0, 0);
  EXPECT_EQ(m->Tick, 9);
  memory_writer out;
  ASSERT_EQ(m->Save(out), 0);
  EXPECT_EQ(out.Bytes.Size(), 100u);
  // Made straight from the template and not by SpawnKind, so the test deletes it itself.
  game_object* back = World->Templates.Find(0x50f)->CreateObject(World, 0);
  memory_reader in(out.Bytes.Begin(), static_cast<uint32_t>(out.Bytes.Size()));
  EXPECT_EQ(back->Load(in), 0);
  EXPECT_EQ(back->GetType(), kTypeModifier);
  EXPECT_EQ(back->Tick, 9);
  delete back;
}

// Effects count from 1 and table rows from 0, hence the "- 1" in each lookup.
TEST(CapsuleTable, KindsRowsAndSounds) {
  // The kinds do not follow the effects after 8, nor the rows after 9.
  EXPECT_EQ(kModifierEffects[EFFECT_BAT_LAUNCHER - 1].Kind, 0x50du);
  EXPECT_EQ(kModifierEffects[EFFECT_BIG_BALL - 1].Kind, 0x509u);
  EXPECT_EQ(kModifierEffects[EFFECT_BAT_FLAMETHROWER - 1].TextRow, 17);
  int good = 0;
  for (const modifier_effect_row& r : kModifierEffects) good += r.Good;
  EXPECT_EQ(good, 12);  // all but speed up, bat shrink, small ball and cube
}

TEST(CapsuleTable, EachRowIsTheEffectOfItsCapsuleAndNamesWhatItsChangeReads) {
  world w(DefaultWorldSizeX(), DefaultWorldSizeY(), DefaultWorldSizeY());
  ASSERT_TRUE(w.BuildTemplates());
  for (uint32_t effect = 1; effect <= 16; ++effect) {
    SCOPED_TRACE(effect);
    const modifier_effect_row& r = kModifierEffects[effect - 1];
    const object_template* t = w.Templates.Find(r.Kind);
    ASSERT_NE(t, nullptr);
    // Must hold before the static_cast below, which does not check the type.
    ASSERT_EQ(t->GetType(), kTemplateModifier);
    EXPECT_EQ(static_cast<const modifier_template*>(t)->Effect, effect);
    EXPECT_NE(r.Change, nullptr);
    EXPECT_GE(r.TextRow, 8);
    EXPECT_LE(r.TextRow, 23);
    EXPECT_GE(r.Sparks, 0);
    EXPECT_LE(r.Sparks, RECIPE_COUNT);  // RECIPE_COUNT: throws none
    if (r.Sparks != RECIPE_COUNT || r.Weapon != WEAPON_NONE) {
      EXPECT_GE(r.Flash.Count, 2);  // what it changes flashes
    }
    // Zero entries are passed over; any other entry has to be a ball kind from BALL_NORMAL to
    // BALL_COMET.
    for (const int32_t kind : r.NewKind) {
      if (kind != 0) {
        EXPECT_GE(kind, BALL_NORMAL);
        EXPECT_LE(kind, BALL_COMET);
      }
    }
    // The divisor matters only to a row with a ring; the others may leave it at 0.
    if (r.Ring.Count != 0) {
      EXPECT_GT(r.Ring.Divisor, 0.0f);
    }
  }
}

}  // namespace

namespace {

// With the shell's label sink the label goes to the running program's
// widgets; a world without a label sink shows none, program or not.
TEST_F(CapsuleTest, LabelsGoToTheProgramsWidgets) {
  game_system system;
  widget_test::fake_services services;
  system.Widgets.Services = &services;
  system.Config.ScreenWidth = 800;
  system.Config.ScreenHeight = 600;
  ASSERT_TRUE(system.TextStrings.LoadResource(105));
  // Put back before the asserts further down: one of those could leave the test early, with the
  // global pointing at a destroyed local.
  game_system* const old = g_game_system;
  g_game_system = &system;
  // Without a sink the catch must still go through, and no widget may appear although a program is
  // running.
  World->Services.Labels = nullptr;
  Drop(0x509)->OnMessage(OBJECT_TICK, 0, 0);
  EXPECT_EQ(system.Widgets.Find(0x232), nullptr);
  World->Services.Labels = &ProgramLabels;
  Drop(0x509)->OnMessage(OBJECT_TICK, 0, 0);
  Drop(0x504)->OnMessage(OBJECT_TICK, 0, 0);  // two catches in one tick stack
  g_game_system = old;
  // Widget ids count up from 0x232 with each label, and each label stands 40 lower than the one
  // before: 280, then 320.
  const text_widget* first = static_cast<const text_widget*>(system.Widgets.Find(0x232));
  const text_widget* second = static_cast<const text_widget*>(system.Widgets.Find(0x233));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(std::u16string(first->Text), u"Big Ball ");
  EXPECT_EQ(std::u16string(second->Text), u"Extra Ball");
  EXPECT_EQ(first->Y, 280);
  EXPECT_EQ(second->Y, 320);
  EXPECT_EQ(first->ParentId, 0x200u);
  // Locals die in reverse order, so services goes before system. The widgets are removed while the
  // services they were given still exist.
  system.Widgets.RemoveAll();
}

}  // namespace
