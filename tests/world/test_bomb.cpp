/*
 * Follows a bomb from lighting to removal: a hit or a contact sets it dying, the blast comes on
 * the twentieth step, and it leaves the world on the thirty-first. Probe objects log the messages
 * they receive, so the tests read the blast's victims from that log, its push from the bodies'
 * forces and its noise from the sound sink. Where a random choice matters, the draws are scripted.
 */
#include <cmath>

#include "world/bomb.h"
#include "world/particle.h"
#include "world_fixture.h"

namespace {

#define R8(r) r, r, r, r, r, r, r, r
// Six groups of eight make 48 equal draws, so that the draws made while lighting a bomb can all
// sit at the same extreme.
#define R48(r) R8(r), R8(r), R8(r), R8(r), R8(r), R8(r)

class BombTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Blastable = MakeProbeTemplate(CATEGORY_BRICK | kShapeSphere | kHasGeom | kBlastable, 0.1f, 0, 0);
    Ball = MakeProbeTemplate(CATEGORY_BALL | kShapeSphere | kHasGeom | kHasBody, 0.1f, 0, 0);
    Bomb = SpawnKind(0x600, 6.0f, 5.0f, kPlayPlaneZ);
    ASSERT_NE(Bomb, nullptr);
  }
  int Hits(const game_object* o, intptr_t damage) const {
    int n = 0;
    // The log is shared by all probes, so the handle picks out one of them, and the damage must
    // match exactly.
    for (const probe_event& e : g_probe_events) {
      n += (e.Handle == o->Handle && e.Message == OBJECT_HIT && e.P1 == damage);
    }
    return n;
  }
  probe_template Blastable, Ball;
  game_object* Bomb = nullptr;
};

TEST_F(BombTest, BlastOnTheTwentiethStepHitsOnlyBlastablesInReach) {
  EXPECT_EQ(Bomb->GetType(), kTypeBomb);
  EXPECT_EQ(Bomb->Body, nullptr);
  // These two bracket the reach of the blast: 0.3 must be hit and 0.43 must not.
  probe_object* near = SpawnProbe(Blastable, 6.57f, 5.0f, kPlayPlaneZ);  // 0.3 from the bounds
  probe_object* far = SpawnProbe(Blastable, 6.70f, 5.0f, kPlayPlaneZ);   // 0.43
  probe_object* ball = SpawnProbe(Ball, 5.5f, 5.0f, kPlayPlaneZ);        // not blastable
  const probe_template bodied = MakeProbeTemplate(CATEGORY_BALL | kHasBody, 0.1f, 0.1f, 0.1f);
  // Sits exactly on the bomb's centre, where the direction of the push has no length and
  // normalising it would divide by zero.
  probe_object* centred = SpawnProbe(bodied, 6.0f, 5.0f, kPlayPlaneZ);
  ASSERT_TRUE(near && far && ball && centred);
  Bomb->OnMessage(OBJECT_CONTACT, 0, reinterpret_cast<intptr_t>(ball));
  EXPECT_EQ(Bomb->State, STATE_DYING);
  // A second contact must not light the bomb again, which would append its key frames twice.
  const std::size_t keys = Bomb->Keys.Size();
  Bomb->OnMessage(OBJECT_CONTACT, 0, 0);  // burning already: nothing more
  EXPECT_EQ(Bomb->Keys.Size(), keys);
  for (int i = 0; i < 19; ++i) World->Step();
  EXPECT_EQ(Hits(near, 255), 0);
  EXPECT_TRUE(Sink.Sounds.empty());
  World->Step();
  EXPECT_EQ(Hits(near, 255), 1);
  EXPECT_EQ(Hits(far, 255), 0);
  EXPECT_EQ(Hits(ball, 255), 0);
  // ODE clears a body's forces at the end of a physics step, so the push is still readable here
  // only because it was added after that. The ball lies to the left of the bomb, hence the
  // negative x; it is pushed although it takes no damage.
  const dReal* f = dBodyGetForce(ball->Body);
  EXPECT_LT(f[0], -0.99);  // pushed away, strength 1
  const dReal* c = dBodyGetForce(centred->Body);
  EXPECT_TRUE(std::isfinite(c[0]) && std::isfinite(c[1]));
  EXPECT_EQ(c[0], 0.0);
  ASSERT_EQ(Sink.Sounds.size(), 1u);
  EXPECT_TRUE(Sink.Sounds[0].Positioned);
  EXPECT_TRUE(Sink.Sounds[0].Slot == 5 || Sink.Sounds[0].Slot == 6);
  EXPECT_EQ(Score(), 0);
  World->Step();  // the centred body steps without a NaN
  EXPECT_TRUE(std::isfinite(centred->GetPosition()[0]));
  // 21 steps have run by now and these nine make 30, after which the bomb is still listed; the
  // next step removes it.
  for (int i = 21; i < 30; ++i) World->Step();
  EXPECT_TRUE(Listed(Bomb));
  World->Step();
  EXPECT_FALSE(Listed(Bomb));
}

TEST_F(BombTest, BombsLightEachOther) {
  game_object* second = SpawnKind(0x600, 6.5f, 5.0f, kPlayPlaneZ);
  game_object* third = SpawnKind(0x600, 7.0f, 5.0f, kPlayPlaneZ);
  ASSERT_TRUE(second && third);
  Bomb->OnMessage(OBJECT_HIT, 0, 0);
  // The bombs stand 0.5 apart. The first blast, at step 20, reaches the second bomb but not the
  // third, 1.0 away; the second burns its own 20 steps before it lights the third. That one has
  // not blown up by step 40, hence two sounds.
  for (int i = 0; i < 20; ++i) World->Step();
  EXPECT_EQ(second->State, STATE_DYING);
  EXPECT_EQ(third->State, STATE_ACTIVE);
  for (int i = 0; i < 20; ++i) World->Step();
  EXPECT_EQ(third->State, STATE_DYING);
  EXPECT_EQ(Sink.Sounds.size(), 2u);
}

TEST_F(BombTest, FlameKindsAndSoundStayInRangeAtTheDrawExtremes) {
  // Both ends of the draw range and the two values around its middle: 16383 still picks flame
  // 0x416 and sound 5, 16384 already picks 0x417 and sound 6.
  for (const int32_t r : {0, 16383, 16384, 32767}) {
    game_object* b = SpawnKind(0x600, 3.0f, 4.0f, kPlayPlaneZ);
    // The world is not stepped between rounds, so flames from earlier rounds are still there and
    // only the increase counts.
    const int before[2] = {CountKind(0x416), CountKind(0x417)};
    RandScript({R48(r)});
    b->OnMessage(OBJECT_HIT, 0, 0);
    EXPECT_EQ(CountKind(0x416) + CountKind(0x417), before[0] + before[1] + 3);
    EXPECT_EQ(CountKind(r < 16384 ? 0x416 : 0x417), before[r < 16384 ? 0 : 1] + 3);
    // Jumps to just before the blast, so that a single tick message sets it off and its sound
    // choice uses the one draw scripted below.
    b->Tick = 19;
    Sink.Sounds.clear();
    RandScript({r});
    b->OnMessage(OBJECT_TICK, 0, 0);
    ASSERT_EQ(Sink.Sounds.size(), 1u);
    EXPECT_EQ(Sink.Sounds[0].Slot, r < 16384 ? 5 : 6);
  }
}

TEST_F(BombTest, LightingThrowsSmokeFlamesFogAndAFlash) {
  const int before = static_cast<int>(World->Objects.Count());
  Bomb->Keys.PushBack(key_frame(0, 0xFFFFFFFF, 1.0f));  // kept in front
  Bomb->OnMessage(OBJECT_HIT, 7, 0);
  // The flames are the second three. They are not counted by kind below, since a draw decides
  // between 0x416 and 0x417.
  EXPECT_EQ(static_cast<int>(World->Objects.Count()), before + 3 + 3 + 2 + 1);
  EXPECT_EQ(CountKind(0x407), 3);
  EXPECT_EQ(CountKind(0x405), 2);
  EXPECT_EQ(CountKind(0x40e), 1);
  ASSERT_EQ(Bomb->Keys.Size(), 3u);
  EXPECT_FLOAT_EQ(Bomb->Keys[1].Scale, 1.1f);
  EXPECT_EQ(Bomb->Keys[2].Tick, 30);
  for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
    if (o->Template->KindId == 0x405) {
      EXPECT_NEAR(o->GetPosition()[2], 4.48, 1e-6);
    }
  }
}

}  // namespace

namespace {

// The bomb's fog clouds are image particles showing the fog picture; a shown
// kind without a template draws nothing.
TEST_F(BombTest, FogCloudsShowTheFogPictureAndUnknownKindsNothing) {
  Bomb->OnMessage(OBJECT_HIT, 0, 0);
  image_particle* cloud = nullptr;
  for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
    if (o->GetType() == kTypeImageParticle) cloud = static_cast<image_particle*>(o);
  }
  ASSERT_NE(cloud, nullptr);
  EXPECT_EQ(cloud->ShownKind, 0x706u);
  cloud->Scale = 2.0f;
  recording_sprite target;
  EXPECT_EQ(cloud->Draw(target, 100, 100, 0), 0);
  ASSERT_EQ(target.Draws.size(), 1u);
  // The fog's half size of 50 times the scale of 2 puts the centre at 100.
  EXPECT_FLOAT_EQ(target.Draws[0].CentreX, 50.0f * 2.0f);  // the fog's half size, not its own
  cloud->ShownKind = 0x9999;
  target.Draws.clear();
  // Draw returns 0 in this case too, so only the empty draw list shows that nothing was drawn.
  EXPECT_EQ(cloud->Draw(target, 100, 100, 0), 0);
  EXPECT_TRUE(target.Draws.empty());
}

}  // namespace
