/*
 * Tests the fighter and the scout, which share heading, thrust and cooldown fields and react to
 * messages for ticks, contacts, hits and rotation. Some tests step the whole world to see towing,
 * leaving and fading; others send a message straight to one craft, so that a single decision can
 * be checked without physics moving things. Scouts also look for a target on one tick and fire at
 * it on a later one, which is why many tests send a first tick before setting up the case. The
 * record tests cover round trips, an older layout, refused data and repaired values.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "world/craft.h"
#include "world/record_io.h"
#include "world_fixture.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

class CraftTest : public WorldTest {
 protected:
  // Spawns a fighter, or a scout seen as one, and turns it by psi. It returns null when the spawn
  // fails, so callers check before use.
  fighter* SpawnFighter(uint32_t kind, float x, float y, float psi = 0.0f) {
    fighter* f = static_cast<fighter*>(SpawnKind(kind, x, y, kPlayPlaneZ));
    if (f != nullptr) Turn(f, psi);
    return f;
  }
  // Headings run against psi: a turn of -1.0 reads back as heading 1.0. That is why the tests pass
  // the negated heading when they want a given one.
  static void Turn(game_object* o, float psi) {
    dMatrix3 r;
    dRFromEulerAngles(r, 0, 0, psi);
    o->SetRotation(r);
  }
  int Shots() const { return CountKind(0x201); }
  const probe_template Brick = MakeProbeTemplate(CATEGORY_BRICK | kShapeSphere | kHasGeom, 0.1f, 0, 0);
};

TEST_F(CraftTest, FighterTowsThenDropsEveryJointAndLeavesAtTick301) {
  fighter* f = SpawnFighter(0x805, 9.0f, 5.0f);
  game_object* box = SpawnKind(0x143, 9.6f, 5.0f, kPlayPlaneZ);
  ASSERT_TRUE(f && box);
  EXPECT_EQ(f->GetType(), kTypeFighter);
  EXPECT_EQ(f->State, STATE_IDLE);
  dJointID hinge = dJointCreateHinge(World->PhysicsWorld, nullptr);
  dJointAttach(hinge, f->Body, box->Body);
  dJointSetHingeAnchor(hinge, 9.3, 5.0, 3.84);
  dJointSetHingeAxis(hinge, 0, 0, 1);
  dJointID extra = dJointCreateBall(World->PhysicsWorld, nullptr);  // from a level file
  dJointAttach(extra, f->Body, nullptr);
  dJointSetBallAnchor(extra, 9.0, 5.0, 3.84);
  // Tick 300 is the last one of the tow; both joints must survive it, and the next step drops
  // them.
  for (int i = 0; i < 300; ++i) World->Step();
  ASSERT_TRUE(Listed(f));
  EXPECT_EQ(f->Tick, 300);
  EXPECT_EQ(f->State, STATE_IDLE);
  EXPECT_EQ(dBodyGetNumJoints(f->Body), 2);
  World->Step();
  EXPECT_EQ(f->State, STATE_LEAVING);
  EXPECT_EQ(dBodyGetNumJoints(f->Body), 0);
  EXPECT_EQ(dBodyGetNumJoints(box->Body), 0);
  // Leaving: every contact refused, and it always thrusts.
  EXPECT_EQ(f->OnMessage(OBJECT_CONTACT, 0, reinterpret_cast<intptr_t>(box)), 1);
  // Clearing the flag shows that leaving does not depend on it. ODE clears a body's forces when it
  // steps, so a force seen after World->Step was added after the physics pass. At heading 0 the
  // nose points toward -x, hence the negative sign.
  f->Thrusting = 0;
  World->Step();
  EXPECT_LT(dBodyGetForce(f->Body)[0], 0.0);
}

TEST_F(CraftTest, FighterContactsTurnItAQuarterExceptWalls) {
  fighter* f = SpawnFighter(0x806, 6.0f, 5.0f);
  game_object* wall = SpawnKind(0x1000, 0.64f, 5.12f, 5.12f);
  game_object* brick = SpawnKind(0x101, 3.0f, 5.0f, kPlayPlaneZ);
  ASSERT_TRUE(f && wall && brick);
  // A wall contact returns 1 and leaves the heading alone; the brick below returns 0 and adds a
  // quarter turn.
  EXPECT_EQ(f->OnMessage(OBJECT_CONTACT, 0, reinterpret_cast<intptr_t>(wall)), 1);
  EXPECT_EQ(f->WantedHeading, 0.0f);
  f->WantedHeading = 1.7f * kPi;
  EXPECT_EQ(f->OnMessage(OBJECT_CONTACT, 0, reinterpret_cast<intptr_t>(brick)), 0);
  // 1.7 pi plus 0.5 pi is 2.2 pi, which wraps to 0.2 pi.
  EXPECT_NEAR(f->WantedHeading, 0.2f * kPi, 1e-5);
  Turn(f, -1.0f);
  // A rotation from outside makes the craft's present heading the wanted one, so it does not steer
  // back to the old course.
  f->OnMessage(OBJECT_ROTATED, 0, 0);
  EXPECT_NEAR(f->WantedHeading, 1.0f, 1e-5);
}

TEST_F(CraftTest, FighterExplosion) {
  fighter* f = SpawnFighter(0x805, 6.0f, 5.0f);
  ASSERT_NE(f, nullptr);
  f->Keys.PushBack(key_frame(0, 0xFFFFFFFF, 1.0f));
  const int before = static_cast<int>(World->Objects.Count());
  // Even a hit of damage 0 destroys a fighter.
  f->OnMessage(OBJECT_HIT, 0, 0);
  EXPECT_EQ(f->State, STATE_DYING);
  // The 16 new objects are 8 of each of the two kinds counted below.
  EXPECT_EQ(static_cast<int>(World->Objects.Count()), before + 16);
  EXPECT_EQ(CountKind(0x427), 8);
  EXPECT_EQ(CountKind(0x42c), 8);
  // One key was there before and the explosion adds two; the scout test below expects 2 because a
  // scout clears its list first.
  EXPECT_EQ(f->Keys.Size(), 3u);  // a fighter keeps the keys it had
  ASSERT_EQ(Sink.Sounds.size(), 1u);
  EXPECT_EQ(Sink.Sounds[0].Slot, 6);
  EXPECT_EQ(Sink.Sounds[0].Repeats, 1u);
  EXPECT_TRUE(Sink.Sounds[0].Positioned);
  EXPECT_NEAR(Sink.Sounds[0].X, 6.0f, 1e-5);
  EXPECT_EQ(Score(), 200);
  f->OnMessage(OBJECT_HIT, 5, 0);  // dying: ignored
  EXPECT_EQ(Score(), 200);
  // The fighter is still listed after 30 steps and is gone after the 31st.
  for (int i = 0; i < 30; ++i) World->Step();
  EXPECT_TRUE(Listed(f));
  World->Step();
  EXPECT_FALSE(Listed(f));
}

TEST_F(CraftTest, DyingScoutDropsItsOldKeysFirst) {
  fighter* s = SpawnFighter(0x801, 6.0f, 5.0f);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetType(), kTypeScout);
  // The fade-in a carrier gives its scouts.
  s->Keys.PushBack(key_frame(0, 0x00FFFFFF, 0.1f));
  s->Keys.PushBack(key_frame(30, 0xFFFFFFFF, 1.0f));
  // Tick 500 lies well past the fade-in's last key at 30, so old keys left in the list would
  // disturb the new fade.
  s->Tick = 500;
  s->OnMessage(OBJECT_HIT, 1, 0);
  ASSERT_EQ(s->Keys.Size(), 2u);
  EXPECT_FLOAT_EQ(s->Keys[0].Scale, 1.3f);
  EXPECT_EQ(s->Keys[1].Colour, 0x00FFFFFFu);
  EXPECT_FLOAT_EQ(s->Scale, 1.3f);
  EXPECT_EQ(CountKind(0x427), 8);
  EXPECT_EQ(CountKind(0x42a), 8);
  EXPECT_EQ(Score(), 200);
  for (int i = 0; i < 15; ++i) s->OnMessage(OBJECT_TICK, 0, 0);
  // The alpha is the top byte of the colour, and the last key has it at 0.
  EXPECT_LT(s->Colour >> 24, 0x90u);  // fading out, not in
}

// One row of the fire table: where the target is, how the scout is set and whether a shot must
// follow. A negative distance puts the target at larger x, behind a scout of heading 0.
struct fire_case {
  float distance;  // to the target
  float heading;   // of the scout
  float target_dy;
  int32_t cooldown;
  int32_t pause;
  bool fires;
};

TEST_F(CraftTest, ScoutFireDecisionTable) {
  // Half the width of the firing window, about 0.314 rad to either side of the nose.
  const float w = kPi / 10;
  const fire_case cases[] = {
      {2.4f, 0.0f, 0.0f, 0, 0, true},          {2.6f, 0.0f, 0.0f, 0, 0, false},       // out of range
      {2.4f, w - 0.01f, 0.0f, 0, 0, true},                                            // inside the window
      {2.4f, -(w - 0.01f), 0.0f, 0, 0, true},  {2.4f, w + 0.01f, 0.0f, 0, 0, false},  // outside it
      {2.4f, 0.0f, 0.0f, 1, 0, false},                                                // cooling down
      {2.4f, 0.0f, 0.0f, 0, 5, false},                                                // pausing after a contact
      {-2.4f, kPi - 0.1f, 0.05f, 0, 0, true},                                         // the line points across +-pi
      {-2.4f, kPi - 0.4f, 0.05f, 0, 0, false},
  };
  for (const fire_case& c : cases) {
    // Without clearing, shots and bricks of the previous row would be counted or targeted in this
    // one.
    World->ClearObjects();
    scout* s = static_cast<scout*>(SpawnFighter(0x801, 6.0f, 5.0f, -c.heading));
    ASSERT_NE(s, nullptr);
    // A brick for a scout of side 0; nose toward -x means a target at smaller x.
    probe_object* t = SpawnProbe(Brick, 6.0f - c.distance, 5.0f + c.target_dy, kPlayPlaneZ);
    ASSERT_NE(t, nullptr);
    s->OnMessage(OBJECT_TICK, 0, 0);  // finds the target, nothing else
    ASSERT_EQ(s->Target, t->Handle);
    EXPECT_EQ(Shots(), 0);
    // Both counters are set after the first tick, so that they cannot hinder the search or be
    // counted down by it.
    s->FireCooldown = c.cooldown;
    s->HuntPause = c.pause;
    s->OnMessage(OBJECT_TICK, 0, 0);
    EXPECT_EQ(Shots(), c.fires ? 1 : 0) << c.distance << " " << c.heading;
    if (c.fires) {
      EXPECT_EQ(s->FireCooldown, scout::kFireCooldown - 1);  // counted down in the same tick
      game_object* shot = World->Objects.Back();
      EXPECT_NEAR(shot->Heading(), s->Heading(), 1e-4);
      // The cosine flips the sign for headings near pi, where the nose points toward +x, so one
      // comparison serves for both directions.
      EXPECT_LT(dBodyGetForce(shot->Body)[0] * std::cos(c.heading), 0.0);  // along the nose
    }
    if (c.pause > 0) {
      EXPECT_EQ(s->HuntPause, c.pause - 1);
      EXPECT_EQ(s->WantedHeading, 0.0f);  // no aiming either
    }
    if (c.cooldown > 0) {
      EXPECT_EQ(s->FireCooldown, c.cooldown - 1);
    }
  }
}

TEST_F(CraftTest, ScoutFiresAtMostEveryFiftyTicks) {
  scout* s = static_cast<scout*>(SpawnFighter(0x801, 6.0f, 5.0f));
  SpawnProbe(Brick, 4.0f, 5.0f, kPlayPlaneZ);
  // The first tick finds the brick and the second fires. The cooldown is already counted down in
  // the tick that sets it, so the gap is 50 ticks and not 51.
  for (int i = 0; i < 102; ++i) s->OnMessage(OBJECT_TICK, 0, 0);
  EXPECT_EQ(Shots(), 3);  // ticks 2, 52 and 102
}

TEST_F(CraftTest, ScoutTargetsBySide) {
  const probe_template ball = MakeProbeTemplate(CATEGORY_BALL | kShapeSphere | kHasGeom, 0.1f, 0, 0);
  const probe_template brick = MakeProbeTemplate(CATEGORY_BRICK | kShapeSphere | kHasGeom, 0.1f, 0, 0);
  // Side 0 next to balls only: none.
  scout* s0 = static_cast<scout*>(SpawnFighter(0x801, 6.0f, 5.0f));
  SpawnProbe(ball, 5.0f, 5.0f, kPlayPlaneZ);
  EXPECT_EQ(s0->FindTarget(), nullptr);
  probe_object* b = SpawnProbe(brick, 4.0f, 5.0f, kPlayPlaneZ);
  // The ball is nearer, at 1.0 against 2.0, yet the brick is chosen: for side 0 a ball is no
  // target at any distance.
  EXPECT_EQ(s0->FindTarget(), b);
  // Craft of the other side are targets for both; the same side is not.
  scout* s1 = static_cast<scout*>(SpawnFighter(0x802, 7.0f, 5.0f));
  fighter* f0 = SpawnFighter(0x805, 8.0f, 5.0f);
  EXPECT_NE(s0->FindTarget(), f0);
  game_object* found = s1->FindTarget();
  // Both craft are 1.0 away from s1, so either is a valid answer.
  EXPECT_TRUE(found == s0 || found == f0);
  EXPECT_EQ(s1->FindTarget()->Template->Category(), static_cast<uint32_t>(CATEGORY_CRAFT));
  // Far objects (beyond 3) are not seen.
  World->ClearObjects();
  s0 = static_cast<scout*>(SpawnFighter(0x801, 6.0f, 5.0f));
  // The brick is 3.5 away, outside the search range, though it would be a target if nearer.
  SpawnProbe(brick, 2.5f, 5.0f, kPlayPlaneZ);
  EXPECT_EQ(s0->FindTarget(), nullptr);
}

TEST_F(CraftTest, ScoutContactPausesDropsTargetAndTurns) {
  scout* s = static_cast<scout*>(SpawnFighter(0x801, 6.0f, 5.0f));
  probe_object* t = SpawnProbe(Brick, 5.0f, 5.0f, kPlayPlaneZ);
  s->OnMessage(OBJECT_TICK, 0, 0);
  ASSERT_EQ(s->Target, t->Handle);
  game_object* wall = SpawnKind(0x1000, 0.64f, 5.12f, 5.12f);
  EXPECT_EQ(s->OnMessage(OBJECT_CONTACT, 0, reinterpret_cast<intptr_t>(wall)), 1);
  // The wall contact must leave the hunt untouched; the contact with the brick then ends it.
  EXPECT_EQ(s->Target, t->Handle);
  EXPECT_EQ(s->OnMessage(OBJECT_CONTACT, 0, reinterpret_cast<intptr_t>(t)), 0);
  EXPECT_EQ(s->HuntPause, 100);
  EXPECT_EQ(s->Target, 0u);
  // The target was straight ahead, so aiming left the wanted heading at 0 and the contact adds one
  // quarter turn.
  EXPECT_NEAR(s->WantedHeading, kPi / 2, 1e-6);
}

TEST_F(CraftTest, RecordsRoundTripAndOldScoutsLoad) {
  fighter* f = SpawnFighter(0x806, 6.0f, 5.0f, -0.5f);
  f->WantedHeading = 0.5f;
  f->FireCooldown = 7;
  f->Thrusting = 1;
  f->Keys.PushBack(key_frame(1, 0xFF000000, 1.0f));
  memory_writer fw;
  ASSERT_EQ(f->Save(fw), 0);
  // The fighter's record takes 112 bytes, plus 12 for the single key.
  EXPECT_EQ(fw.Bytes.Size(), 112u + 12u);

  scout* s = static_cast<scout*>(SpawnFighter(0x802, 5.0f, 4.0f));
  s->WantedHeading = 2.0f;
  s->FireCooldown = 3;
  s->HuntPause = 42;
  s->Target = 99;
  memory_writer sw;
  ASSERT_EQ(s->Save(sw), 0);
  // A scout's record is its own version in 4 bytes, the fighter's 112 bytes with their inner
  // version first, and 4 bytes of pause at the end.
  EXPECT_EQ(sw.Bytes.Size(), 120u);
  uint32_t version;
  std::memcpy(&version, sw.Bytes.Begin(), 4);
  EXPECT_EQ(version, 2u);

  game_object* fb = World->Templates.Find(0x806)->CreateObject(World, 0);
  memory_reader fr(fw.Bytes.Begin(), static_cast<uint32_t>(fw.Bytes.Size()));
  ASSERT_EQ(fb->Load(fr), 0);
  EXPECT_FLOAT_EQ(static_cast<fighter*>(fb)->WantedHeading, 0.5f);
  EXPECT_EQ(static_cast<fighter*>(fb)->FireCooldown, 7);
  EXPECT_EQ(static_cast<fighter*>(fb)->Thrusting, 1);
  delete fb;

  scout* sb = static_cast<scout*>(World->Templates.Find(0x802)->CreateObject(World, 0));
  memory_reader sr(sw.Bytes.Begin(), static_cast<uint32_t>(sw.Bytes.Size()));
  ASSERT_EQ(sb->Load(sr), 0);
  EXPECT_EQ(sb->HuntPause, 42);
  EXPECT_EQ(sb->FireCooldown, 3);
  // The target is not carried over: 99 was set before saving, and the loaded scout starts without
  // one and has to search again.
  EXPECT_EQ(sb->Target, 0u);
  delete sb;

  // Version 1: the base record and the fighter's fields, no inner version, no pause.
  growable_array<uint8_t, 256> v1;
  const uint8_t one[4] = {1, 0, 0, 0};
  for (uint8_t b : one) v1.PushBack(b);
  // Starting at byte 8 skips the outer and inner versions, and stopping 4 bytes early leaves out
  // the pause. That is 108 bytes, or 112 with the new version in front.
  for (std::size_t i = 8; i < sw.Bytes.Size() - 4; ++i) v1.PushBack(sw.Bytes[i]);
  EXPECT_EQ(v1.Size(), 112u);
  sb = static_cast<scout*>(World->Templates.Find(0x802)->CreateObject(World, 0));
  memory_reader r1(v1.Begin(), static_cast<uint32_t>(v1.Size()));
  EXPECT_EQ(sb->Load(r1), 0);
  EXPECT_FLOAT_EQ(sb->WantedHeading, 2.0f);
  EXPECT_EQ(sb->HuntPause, 0);
  delete sb;

  // Version 3 is refused; so is every truncation.
  growable_array<uint8_t, 256> v3 = sw.Bytes;
  v3[0] = 3;
  sb = static_cast<scout*>(World->Templates.Find(0x802)->CreateObject(World, 0));
  memory_reader r3(v3.Begin(), static_cast<uint32_t>(v3.Size()));
  EXPECT_EQ(sb->Load(r3), 6);
  // Each shorter length from 0 to 119 is tried on the same scout, so a failed Load must also leave
  // it fit for another Load and for deletion.
  for (uint32_t n = 0; n < sw.Bytes.Size(); ++n) {
    memory_reader rt(sw.Bytes.Begin(), n);
    EXPECT_NE(sb->Load(rt), 0) << n;
  }
  delete sb;
  memory_writer full;
  // The writer's limit of 50 is below the 120 bytes needed, so Save has to pass on the failure as
  // 255.
  full.Limit = 50;
  EXPECT_EQ(s->Save(full), 255);
}

TEST_F(CraftTest, LoadedHeadingsAndCountersAreMadeSafe) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One set of saved values and the heading expected back. A negative want means that just the
  // range is checked.
  struct bad {
    float heading;
    int32_t cooldown, pause;
    float want;  // the heading after loading
  } cases[] = {
      {inf, 5, 5, 1.0f},
      {-inf, 0, 0, 1.0f},
      {nan, 0, 0, 1.0f},
      {1e30f, -4, -100, -1.0f},
      {-0.5f, 0, 0, 2 * kPi - 0.5f},
      {7.0f, 0, 0, 7.0f - 2 * kPi},
  };
  for (const bad& c : cases) {
    // The body's own heading of 1 is what replaces an infinite or NaN wanted heading, hence the
    // want of 1.0 in those rows.
    scout* s = static_cast<scout*>(SpawnFighter(0x801, 6.0f, 5.0f, -1.0f));  // heading 1
    s->WantedHeading = c.heading;
    s->FireCooldown = c.cooldown;
    s->HuntPause = c.pause;
    memory_writer w;
    ASSERT_EQ(s->Save(w), 0);
    scout* back = static_cast<scout*>(World->Templates.Find(0x801)->CreateObject(World, 0));
    memory_reader r(w.Bytes.Begin(), static_cast<uint32_t>(w.Bytes.Size()));
    ASSERT_EQ(back->Load(r), 0);
    EXPECT_TRUE(std::isfinite(back->WantedHeading));
    EXPECT_GE(back->WantedHeading, 0.0f);
    EXPECT_LT(back->WantedHeading, 2 * kPi);
    if (c.want >= 0) {
      EXPECT_NEAR(back->WantedHeading, c.want, 1e-4);
    }
    EXPECT_GE(back->FireCooldown, 0);
    EXPECT_GE(back->HuntPause, 0);
    // A contact turn ends (no endless reduction) and stays finite.
    back->OnMessage(OBJECT_CONTACT, 0, 0);
    EXPECT_LT(back->WantedHeading, 2 * kPi);
    delete back;
  }
}

}  // namespace

namespace {

// A joint that refuses to be destroyed (one of a joint group) does not keep
// the leaving fighter's loop turning.
TEST_F(CraftTest, DroppingJointsEndsWithAJointThatStays) {
  fighter* f = SpawnFighter(0x805, 6.0f, 5.0f);
  // ODE's dJointDestroy does nothing to a joint that belongs to a group, so the body's joint count
  // never reaches zero and a loop waiting for that would hang.
  dJointID stubborn = dJointCreateBall(World->PhysicsWorld, World->ContactGroup);
  dJointAttach(stubborn, f->Body, nullptr);
  f->Tick = 300;
  f->OnMessage(OBJECT_TICK, 0, 0);
  EXPECT_EQ(f->State, STATE_LEAVING);
  // Emptying the group is the way to release a joint that was allocated in it.
  dJointGroupEmpty(World->ContactGroup);
}

}  // namespace
