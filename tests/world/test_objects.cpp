/*
 * Checks how balls, bats, bricks and projectiles behave by spawning objects into the fixture's
 * world and reading the outcome from their fields, their ODE bodies, the score and the recorded
 * sounds. Messages sent straight to an object exercise one handler without a world step, while
 * World->UpdateObjects() runs whole ticks and may delete objects. Tests that step until an object
 * is gone therefore keep its handle and not its pointer. Spawned effects and projectiles are
 * counted by kind number. The four suite names are aliases of one fixture class.
 */
#include <cmath>

#include "world/ball.h"
#include "world/bat.h"
#include "world/brick.h"
#include "world/composite_geom.h"
#include "world/object_handles.h"
#include "world_fixture.h"

namespace {

using BallTest = WorldTest;
using BatTest = WorldTest;
using BrickTest = WorldTest;
using ProjectileTest = WorldTest;

// Delivers a contact message without running collision detection. Just the x of the first contact
// is filled in here; the other fields start as zero. The result tells how the pair is treated: 0
// lets them bounce, 1 lets self pass through.
intptr_t Contact(game_object* self, game_object* other) {
  static dContact contacts[3] = {};
  contacts[0].geom.pos[0] = other->GetPosition()[0];
  return self->OnMessage(OBJECT_CONTACT, reinterpret_cast<intptr_t>(contacts), reinterpret_cast<intptr_t>(other));
}

TEST_F(BallTest, SpeedApproachesTheGoalTenPercentPerTick) {
  ball* b = static_cast<ball*>(SpawnKind(0x300, 6.0f, 5.0f));
  dBodySetLinearVel(b->Body, 3.0, 0, 0);
  World->UpdateObjects();
  EXPECT_NEAR(dBodyGetLinearVel(b->Body)[0], 2.9, 1e-6);
  // The gap to the goal of 2.0 shrinks by a tenth per tick: 1.0 becomes 0.9 after the first, and
  // 0.9^61, about 0.0016, after these sixty more, well within the tolerance.
  for (int i = 0; i < 60; ++i) World->UpdateObjects();
  EXPECT_NEAR(dBodyGetLinearVel(b->Body)[0], 2.0, 0.01);
  dBodySetLinearVel(b->Body, 0, 0, 0);  // a ball at rest stays finite
  World->UpdateObjects();
  EXPECT_EQ(dBodyGetLinearVel(b->Body)[0], 0.0);
}

TEST_F(BallTest, HitsWithTheDamageOfItsKindAndSounds) {
  ball* b = static_cast<ball*>(SpawnKind(0x300, 6.0f, 5.0f));
  brick* tough = static_cast<brick*>(SpawnKind(0x121, 6.0f, 5.3f));
  EXPECT_EQ(Contact(b, tough), 0);
  EXPECT_EQ(tough->Damage, 1);
  EXPECT_NEAR(b->Speed, 2.01f, 1e-6);
  EXPECT_EQ(CountKind(0x401), 5);
  ASSERT_EQ(Sink.Sounds.size(), 1u);
  EXPECT_GE(Sink.Sounds[0].Slot, 2);
  EXPECT_LE(Sink.Sounds[0].Slot, 4);
  EXPECT_TRUE(Sink.Sounds[0].Positioned);
  // The limit is tested before the step of 0.01 is added. 3.995 is still below it and grows to
  // 4.005; the second contact then leaves the speed alone, so it can settle slightly above the
  // limit.
  b->Speed = 3.995f;
  Contact(b, tough);
  Contact(b, tough);
  EXPECT_NEAR(b->Speed, 4.005f, 1e-5) << "grows once more, then stops";
  // This brick kind survives 99 single hits, so dying at one contact shows that the blade's damage
  // is far above the normal 1.
  b->SetKind(BALL_BLADE);
  Contact(b, tough);
  EXPECT_EQ(tough->State, STATE_DYING);
}

TEST_F(BallTest, CometPassesBricksAndBouncesOffWalls) {
  SpawnWalls(*World);
  ball* b = static_cast<ball*>(SpawnKind(0x300, 6.0f, 5.0f));
  b->SetKind(BALL_COMET);
  game_object* target = SpawnKind(0x101, 6.0f, 5.3f);
  EXPECT_EQ(Contact(b, target), 1);
  EXPECT_EQ(target->State, STATE_DYING);
  // The walls were spawned before the ball, so the head of the list is a wall.
  EXPECT_EQ(Contact(b, World->Objects.Begin()), 0);
  EXPECT_EQ(b->Speed, 2.0f);
  b->SetKind(BALL_BIG);
  dReal r = dGeomSphereGetRadius(b->Geom);
  EXPECT_NEAR(r, 0.22, 1e-6);
  dMass m;
  dBodyGetMass(b->Body, &m);
  // The big ball's geom has radius 0.22, yet its mass is that of a sphere of radius 0.13 and
  // density 1: collision size and mass are set separately.
  EXPECT_NEAR(m.mass, 4.0 / 3.0 * M_PI * 0.13 * 0.13 * 0.13, 1e-6);
}

TEST_F(BallTest, SatellitesHitWhatTheyPass) {
  ball* b = static_cast<ball*>(SpawnKind(0x300, 6.0f, 5.0f));
  b->Satellites = 1;
  // Phase (64 + tick) & 63 = 1 after the tick: a point 0.5 up, nearly straight.
  brick* above = static_cast<brick*>(SpawnKind(0x121, 6.05f, 5.5f));
  // The update raises the tick to 1, one step of a 64-step turn. A point 0.5 from the ball then
  // sits about 0.5 * sin(2 pi / 64) = 0.05 to the side, which is why the brick is at x 6.05.
  b->Tick = 0;
  World->UpdateObjects();
  EXPECT_EQ(above->Damage, 1);
  EXPECT_EQ(CountKind(0x405), 1);
}

TEST_F(BatTest, TargetIsClampedAndTheCurvedBatGoesStraightThere) {
  bat* b = static_cast<bat*>(World->Spawn(World->Templates.Find(0x200), 6.4f, 1.7f, kPlayPlaneZ, BAT_CURVED));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Image, 217);
  EXPECT_EQ(CompositeMemberCount(b->Geom), 3);
  b->TargetX = 100.0f;
  World->UpdateObjects();
  // The clamp writes back into TargetX itself. It keeps 1.28 from the edge of the box plus 0.48
  // for the bat, so the lower end is 1.28 + 0.48 = 1.76.
  EXPECT_NEAR(b->TargetX, (World->Box[3] - 1.28f) - 0.48f, 1e-5);
  EXPECT_NEAR(b->GetPosition()[0], b->TargetX, 1e-5);
  b->TargetX = -5.0f;
  World->UpdateObjects();
  EXPECT_NEAR(b->TargetX, 1.76f, 1e-5);
  b->SetSize(-2);
  dMass m;
  dBodyGetMass(b->Body, &m);
  EXPECT_NEAR(m.mass, 3.0 * 0.81 * 0.22 * 0.22, 1e-5);
}

TEST_F(BatTest, FlatBatLeansAgainstItsMotion) {
  bat* b = static_cast<bat*>(World->Spawn(World->Templates.Find(0x200), 6.4f, 1.7f, kPlayPlaneZ, BAT_FLAT));
  EXPECT_EQ(b->Image, 168);
  b->TargetX = 8.0f;
  b->Steer();
  // The tilt is the distance still to go, divided by 7 and negated: 8.0 - 6.4 = 1.6. Calling
  // Steer() directly keeps the position fixed, so the distance is exact.
  EXPECT_NEAR(b->TiltTarget, -1.6f / 7.0f, 1e-5);
  b->TargetX = 11.0f;
  // Now the distance is 11.0 - 1.8 = 9.2, which would give about -1.31, so the tilt stops at its
  // limit of minus a quarter of pi.
  b->SetPosition(1.8, 1.7, kPlayPlaneZ);
  b->Steer();
  EXPECT_NEAR(b->TiltTarget, -0.78539816f, 1e-6);
}

TEST_F(BatTest, FireReleasesHeldBallsAndMutesTheMagnet) {
  Game->NewLevel();
  Game->Start(BAT_CURVED);
  bat* b = static_cast<bat*>(object_handles::Resolve(Game->BatHandle));
  ball* held = nullptr;
  for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
    if (o->GetType() == kTypeBall) held = static_cast<ball*>(o);
  }
  ASSERT_NE(held, nullptr);
  // Moved off the bat's centre so that the release also gives the ball a sideways speed, not just
  // the 2.0 upwards.
  held->SetPosition(6.5, 1.9, kPlayPlaneZ);
  b->Magnet = 1;
  b->OnMessage(OBJECT_FIRE, 0, 0);
  EXPECT_EQ(dBodyGetNumJoints(held->Body), 0);
  EXPECT_NEAR(dBodyGetLinearVel(held->Body)[0], 0.2, 1e-5);
  EXPECT_NEAR(dBodyGetLinearVel(held->Body)[1], 2.0, 1e-9);
  EXPECT_EQ(b->MagnetCooldown, 3);
  Contact(b, held);
  EXPECT_EQ(dBodyGetNumJoints(held->Body), 0) << "no catch while cooling down";
  // Each tick message takes one off the cooldown of 3. The world is not stepped, so the ball stays
  // where it is for the second contact.
  for (int i = 0; i < 3; ++i) b->OnMessage(OBJECT_TICK, 0, 0);
  Contact(b, held);
  EXPECT_EQ(dBodyGetNumJoints(held->Body), 1) << "caught again";
}

// One weapon setup for the bat's two sides, how many ticks the trigger is held, and the numbers of
// shots and rockets expected in that time.
struct fire_case {
  const char* Name;
  int32_t A, B;
  int Ticks;
  int Shots, Rockets;
};

TEST_F(BatTest, FireSequenceAndCooldowns) {
  const fire_case cases[] = {
      {"single cannon on A", WEAPON_CANNON, WEAPON_NONE, 60, 4, 0},
      {"single cannon on B", WEAPON_NONE, WEAPON_CANNON, 60, 4, 0},
      {"single launcher", WEAPON_LAUNCHER, WEAPON_NONE, 60, 0, 3},
      {"two cannons alternate", WEAPON_CANNON, WEAPON_CANNON, 60, 6, 0},
  };
  for (const fire_case& c : cases) {
    // The counts below are totals over the world and the sink, so leftovers of the previous case
    // must go first.
    World->ClearObjects();
    Sink.Sounds.clear();
    bat* b = static_cast<bat*>(World->Spawn(World->Templates.Find(0x200), 6.4f, 1.7f, kPlayPlaneZ, BAT_FLAT));
    b->WeaponA = c.A;
    b->WeaponB = c.B;
    for (int t = 0; t < c.Ticks; ++t) {
      // Firing comes before the tick, so a new bat can fire in the first round. Only the bat is
      // ticked: projectiles never move or expire, and the final count covers everything fired. Two
      // cannons give 6 shots, not 4 + 4, because they take turns instead of firing independently.
      b->OnMessage(OBJECT_FIRE_HELD, 0, 0);
      b->OnMessage(OBJECT_TICK, 0, 0);
    }
    EXPECT_EQ(CountSlot(SOUND_SHOT), c.Shots) << c.Name;
    EXPECT_EQ(CountSlot(SOUND_LAUNCH), c.Rockets) << c.Name;
    EXPECT_EQ(CountKind(0x201), c.Shots) << c.Name;
    EXPECT_EQ(CountKind(0x202), c.Rockets) << c.Name;
  }
}

TEST_F(BatTest, NegativeCooldownsFromALevelReadAsZero) {
  // The bat must be the only object saved, since it is looked up as the last one after loading.
  World->ClearObjects();
  bat* b = static_cast<bat*>(World->Spawn(World->Templates.Find(0x200), 6.4f, 1.7f, kPlayPlaneZ, BAT_FLAT));
  b->WeaponA = WEAPON_CANNON;
  b->WeaponB = WEAPON_CANNON;
  b->CooldownA = -7;
  b->CooldownB = -1;
  b->MagnetCooldown = -3;
  const std::vector<uint8_t> bytes = SaveToBytes(*World);
  game other;
  ASSERT_EQ(LoadFromBytes(*other.World, bytes), 0);
  bat* loaded = static_cast<bat*>(other.World->Objects.Back());
  ASSERT_EQ(loaded->GetType(), kTypeBat);
  EXPECT_EQ(loaded->CooldownA, 0);
  EXPECT_EQ(loaded->CooldownB, 0);
  EXPECT_EQ(loaded->MagnetCooldown, 0);
  // Both guns work at once: they alternate as on a new bat.
  for (int t = 0; t < 30; ++t) {
    loaded->OnMessage(OBJECT_FIRE_HELD, 0, 0);
    loaded->OnMessage(OBJECT_TICK, 0, 0);
  }
  int shots = 0;
  // Counted by hand because these shots are in the other game's world, not the fixture's.
  for (game_object* o = other.World->Objects.Begin(); o != other.World->Objects.End(); o = o->Next) {
    shots += o->Template->KindId == 0x201;
  }
  // The same rate as the two-cannon case above: 6 shots in 60 ticks, 3 in 30. A cooldown left
  // negative could upset the alternation.
  EXPECT_EQ(shots, 3);
}

TEST_F(BatTest, TwoFlamethrowersSoundOnlyOnce) {
  bat* b = static_cast<bat*>(World->Spawn(World->Templates.Find(0x200), 6.4f, 1.7f, kPlayPlaneZ, BAT_FLAT));
  b->WeaponA = WEAPON_FLAMETHROWER;
  b->WeaponB = WEAPON_FLAMETHROWER;
  b->Tick = 0;
  b->OnMessage(OBJECT_FIRE, 0, 0);
  EXPECT_EQ(CountKind(0x203), 2);
  EXPECT_EQ(CountSlot(SOUND_FLAMETHROWER), 1);
}

TEST_F(BatTest, CurvedBatDestroysBricksAndBouncesOffWalls) {
  SpawnWalls(*World);
  bat* b = static_cast<bat*>(World->Spawn(World->Templates.Find(0x200), 6.4f, 1.7f, kPlayPlaneZ, BAT_CURVED));
  game_object* target = SpawnKind(0x121, 6.4f, 2.0f);
  // The curved bat breaks even a hundred-hit brick at once and passes through it, hence 1.
  EXPECT_EQ(Contact(b, target), 1);
  EXPECT_EQ(target->State, STATE_DYING);
  EXPECT_EQ(Contact(b, World->Objects.Begin()), 0);
}

TEST_F(BrickTest, DamageFramesFlashAndBreak) {
  brick* b = static_cast<brick*>(SpawnKind(0x108, 6.0f, 6.0f));
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(b->Image, 15 + i);
    b->OnMessage(OBJECT_HIT, 1, 0);
    // The size stays at two after every hit, so a new flash replaces the keys of the last one
    // instead of adding to them.
    ASSERT_EQ(b->Keys.Size(), 2u);
    EXPECT_EQ(b->Keys[0].Colour, 0xFFFF0000u);
  }
  EXPECT_EQ(b->Image, 18);
  // Every draw of the break at its top value: the sound still stays in 26..30.
  RandScript({32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767,
              32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767});
  b->OnMessage(OBJECT_HIT, 1, 0);
  EXPECT_EQ(b->State, STATE_DYING);
  EXPECT_EQ(Game->Score, 10);
  // One sound in all, so the three earlier hits were silent and only the break is heard.
  ASSERT_EQ(Sink.Sounds.size(), 1u);
  EXPECT_EQ(Sink.Sounds[0].Slot, 30);
  EXPECT_EQ(CountKind(0x40d), 6);
  EXPECT_EQ(CountKind(0x411), 1);
  b->OnMessage(OBJECT_HIT, 5, 0);
  EXPECT_EQ(Game->Score, 10) << "a breaking brick scores once";
  const uint32_t handle = b->Handle;
  int steps = 0;
  // The object is freed during one of these updates, after which b dangles; the handle then
  // resolves to null. The cap of 40 ends the loop if it never does.
  while (object_handles::Resolve(handle) != nullptr && steps < 40) {
    World->UpdateObjects();
    ++steps;
  }
  EXPECT_EQ(steps, 16);
}

TEST_F(BrickTest, HardBrickNeedsAHundredHitsAndScoresAHundred) {
  brick* b = static_cast<brick*>(SpawnKind(0x121, 6.0f, 6.0f));
  for (int i = 0; i < 99; ++i) b->OnMessage(OBJECT_HIT, 1, 0);
  EXPECT_EQ(b->State, STATE_ACTIVE);
  EXPECT_EQ(b->Image, 56);
  EXPECT_TRUE(b->Keys.Empty()) << "hard bricks do not flash";
  b->OnMessage(OBJECT_HIT, 1, 0);
  EXPECT_EQ(b->State, STATE_DYING);
  EXPECT_EQ(Game->Score, 100);
}

TEST_F(BrickTest, StorageBoxReleasesItsKindAndScoresEighty) {
  storage* box = static_cast<storage*>(SpawnKind(0x143, 6.0f, 6.0f));
  box->StoredKind = 0x505;
  EXPECT_EQ(CountKind(0x406), 0);
  World->UpdateObjects();
  EXPECT_EQ(CountKind(0x406), 1) << "smoke on the first step";
  box->OnMessage(OBJECT_HIT, 1, 0);
  ASSERT_EQ(CountKind(0x505), 1);
  for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
    if (o->Template->KindId == 0x505) {
      EXPECT_NEAR(o->GetPosition()[2], 3.74, 1e-6);
    }
  }
  EXPECT_EQ(CountSlot(SOUND_RELEASE), 1);
  EXPECT_EQ(Game->Score, 80);
  SpawnWalls(*World);
  // The walls were spawned last this time, so the tail of the list is a wall.
  EXPECT_EQ(Contact(box, World->Objects.Back()), 1) << "the towed box passes through walls";

  storage* odd = static_cast<storage*>(SpawnKind(0x142, 4.0f, 6.0f));
  // No template has this kind, so the release cannot spawn anything; the box must still break.
  odd->StoredKind = 0x999;
  const uint32_t count = World->Objects.Count();
  odd->OnMessage(OBJECT_HIT, 1, 0);
  EXPECT_EQ(odd->State, STATE_DYING) << "breaks, releasing nothing";
  EXPECT_GT(World->Objects.Count(), count);  // its flares
  EXPECT_EQ(Contact(odd, World->Objects.Begin()), 0);
}

TEST_F(BrickTest, MovingBrickTurnsOnContactAndHeadsUpBelowTheBat) {
  moving_brick* m = static_cast<moving_brick*>(SpawnKind(0x112, 6.0f, 1.5f));
  ASSERT_NE(m, nullptr);
  Contact(m, SpawnKind(0x101, 6.0f, 1.8f));
  EXPECT_EQ(m->Speed, -0.2f);
  // The contact alone turned the brick downwards. At y 1.5 it is below the height of 1.7 where
  // these tests put the bat, so the next tick forces its speed positive again.
  m->OnMessage(OBJECT_TICK, 0, 0);
  EXPECT_EQ(m->Speed, 0.2f);
}

TEST_F(ProjectileTest, ShotEndsInSparksAndRocketBreaksHardBricks) {
  game_object* s = SpawnKind(0x201, 6.0f, 5.0f);
  brick* target = static_cast<brick*>(SpawnKind(0x108, 6.0f, 5.2f));
  Contact(s, target);
  EXPECT_EQ(target->Damage, 1);
  EXPECT_EQ(s->State, STATE_FINISHED);
  EXPECT_EQ(CountKind(0x401), 3);
  game_object* r = SpawnKind(0x202, 3.0f, 5.0f);
  brick* hard = static_cast<brick*>(SpawnKind(0x121, 3.0f, 5.3f));
  Contact(r, hard);
  EXPECT_EQ(hard->State, STATE_DYING);
  // The explosion sound is one of two neighbouring slots, so only the sum of both counts is fixed.
  EXPECT_EQ(CountSlot(SOUND_EXPLOSION1) + CountSlot(SOUND_EXPLOSION1 + 1), 1);
}

TEST_F(ProjectileTest, FlamePassesBallsAndFlamesAndEndsWithItsKeys) {
  game_object* f = SpawnKind(0x203, 6.0f, 5.0f);
  EXPECT_EQ(Contact(f, SpawnKind(0x300, 6.0f, 5.2f)), 1);
  EXPECT_EQ(Contact(f, SpawnKind(0x203, 6.2f, 5.0f)), 1);
  EXPECT_EQ(f->State, STATE_ACTIVE);
  const uint32_t handle = f->Handle;
  World->UpdateObjects();
  EXPECT_EQ(object_handles::Resolve(handle), nullptr) << "no keys: ends at its first tick";
}

TEST_F(ProjectileTest, ParticleLivesAsLongAsItsKeys) {
  game_object* p = SpawnKind(0x401, 6.0f, 5.0f);
  AppendKey(p, 0xFFFFFFFF, 1.0f, 0);
  AppendKey(p, 0x00FFFFFF, 1.0f, 3);
  const uint32_t handle = p->Handle;
  int ticks = 0;
  while (object_handles::Resolve(handle) != nullptr && ticks < 10) {
    World->UpdateObjects();
    ++ticks;
  }
  // With the last key at tick 3 the particle is removed in the fifth update, whereas the flame
  // without keys goes in the first.
  EXPECT_EQ(ticks, 5);
}

}  // namespace
