/*
 * Tests stars, fog and backdrops, which have a body but no geom and so take no part in collisions.
 * Stars act on random draws, so the tests script the random numbers and send ticks by hand to
 * force a twinkle, a fall or neither. The order of the scripted values must match the order in
 * which the star draws them. Fog and backdrops are checked for keeping their look, and one kind of
 * each class is saved and loaded.
 */
#include <cmath>

#include "world/decorations.h"
#include "world/record_io.h"
#include "world_fixture.h"

namespace {

class DecorationTest : public WorldTest {
 protected:
  star* SpawnStar(uint32_t kind = 0x702) { return static_cast<star*>(SpawnKind(kind, 6.0f, 5.0f, 5.0f)); }
};

TEST_F(DecorationTest, ClassesStatesAndTypes) {
  game_object* s = SpawnKind(0x701, 6, 5, 5);
  game_object* f = SpawnKind(0x706, 6, 5, 5);
  game_object* b = SpawnKind(0x734, 6, 5, 5);
  ASSERT_TRUE(s && f && b);
  EXPECT_EQ(s->GetType(), kTypeStar);
  EXPECT_EQ(f->GetType(), kTypeFog);
  EXPECT_EQ(b->GetType(), kTypeBackdrop);
  for (game_object* o : {s, f, b}) {
    EXPECT_EQ(o->State, STATE_IDLE);
    EXPECT_NE(o->Body, nullptr);
    EXPECT_EQ(o->Geom, nullptr);
  }
}

TEST_F(DecorationTest, TwinkleOnlyForSmallDrawsAndEmptyKeys) {
  star* s = SpawnStar();
  ASSERT_NE(s, nullptr);
  s->Scale = 0.5f;
  // The first value is the twinkle draw, where 33 just misses and 32 below just succeeds; the
  // second is the fall draw, where 0 would start a fall.
  RandScript({33, 1});  // neither a twinkle nor a fall
  s->OnMessage(OBJECT_TICK, 0, 0);
  EXPECT_TRUE(s->Keys.Empty());
  RandScript({32});
  s->OnMessage(OBJECT_TICK, 0, 0);
  ASSERT_EQ(s->Keys.Size(), 2u);
  // The twinkle starts at tick 2: the scale doubles from 0.5 to 1.0 by tick 7 and is back at 0.5
  // by tick 12.
  EXPECT_EQ(s->Keys[0].Tick, 2 + 5);
  EXPECT_FLOAT_EQ(s->Keys[0].Scale, 1.0f);
  EXPECT_EQ(s->Keys[1].Tick, 2 + 10);
  EXPECT_FLOAT_EQ(s->Keys[1].Scale, 0.5f);
  // While it runs, neither another twinkle nor a fall: r = 0 would do both.
  RandScript({0, 0, 0, 0, 0, 0});
  s->OnMessage(OBJECT_TICK, 0, 0);
  EXPECT_EQ(s->Keys.Size(), 2u);
  EXPECT_EQ(s->State, STATE_IDLE);
  s->OnMessage(OBJECT_TICK, 0, 0);  // tick 4: still draws only the twinkle's value
  EXPECT_EQ(s->State, STATE_IDLE);
  // Past its last key the keys are emptied at the next tick.
  RandClearScript();
  // Jumping to 11 makes the next tick the one of the last key. The keys survive that tick, so the
  // star lands on its old scale, and they go at tick 13.
  s->Tick = 11;
  RandScript({1000, 1000, 1000, 1000});
  s->OnMessage(OBJECT_TICK, 0, 0);  // tick 12: the last key
  EXPECT_EQ(s->Keys.Size(), 2u);
  EXPECT_FLOAT_EQ(s->Scale, 0.5f);
  s->OnMessage(OBJECT_TICK, 0, 0);
  EXPECT_TRUE(s->Keys.Empty());
  EXPECT_FLOAT_EQ(s->Scale, 0.5f);
}

TEST_F(DecorationTest, FallLeavesATrailAndANewStarInsideTheWalls) {
  // Both ends of the random range are tried, since they put the new star at the edges of the area
  // it may appear in.
  for (const int32_t r : {0, 32767}) {
    star* s = SpawnStar(0x703);
    ASSERT_NE(s, nullptr);
    s->Scale = 0.8f;
    s->Colour = 0xFFFFFFFF;
    // Stars of the first pass are still in the world during the second, so the test compares
    // counts instead of expecting a fixed number.
    const int before = CountKind(0x703);
    // twinkle draw, fall draw, vx, vy, then y, x, z of the new star.
    RandScript({33, 0, 32767, 0, r, r, r});
    s->OnMessage(OBJECT_TICK, 0, 0);
    ASSERT_EQ(s->State, STATE_DYING);
    const dReal* v = dBodyGetLinearVel(s->Body);
    // The draws 32767 and 0 give the two ends of the speed range, 0.5 and -0.5.
    EXPECT_FLOAT_EQ(static_cast<float>(v[0]), 0.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(v[1]), -0.5f);
    ASSERT_EQ(s->Keys.Size(), 2u);
    EXPECT_EQ(s->Keys[1].Tick, 1 + 200);
    EXPECT_EQ(CountKind(0x703), before + 1);
    // The new star is the last object in the list, as nothing else has been spawned after it.
    game_object* fresh = World->Objects.Back();
    EXPECT_EQ(fresh->Template, s->Template);
    EXPECT_FLOAT_EQ(fresh->Scale, 0.8f);
    ASSERT_EQ(fresh->Keys.Size(), 3u);
    // The middle key is twice the old star's scale of 0.8.
    EXPECT_FLOAT_EQ(fresh->Keys[1].Scale, 1.6f);
    const dReal* p = fresh->GetPosition();
    // Box holds the low corner in 0 to 2 and the high corner in 3 to 5. The new star keeps 1.28
    // away from the walls in x and y, with a little slack for float rounding.
    EXPECT_GE(p[0], World->Box[0] + 1.28 - 1e-4);
    EXPECT_LE(p[0], World->Box[3] - 1.28 + 1e-4);
    EXPECT_GE(p[1], World->Box[1] + 1.28 - 1e-4);
    EXPECT_LE(p[1], World->Box[4] - 1.28 + 1e-4);
    EXPECT_GE(p[2], 3.9 - 1e-4);
    EXPECT_LE(p[2], 7.0 + 1e-4);
    if (r == 0) {
      EXPECT_NEAR(p[1], World->Box[1] + 1.28, 1e-4);  // y is drawn first
    }

    // The trail: a copy on every even tick, with the star's image and look.
    const int trail_before = CountKind(0x40d);
    // An image set by hand shows that the trail copies what the star displays now and not its
    // template's image.
    s->Image = 177;
    s->OnMessage(OBJECT_TICK, 0, 0);  // tick 2
    EXPECT_EQ(CountKind(0x40d), trail_before + 1);
    game_object* copy = World->Objects.Back();
    EXPECT_EQ(copy->Image, 177);
    ASSERT_EQ(copy->Keys.Size(), 2u);
    EXPECT_EQ(copy->Keys[1].Tick, 50);
    s->OnMessage(OBJECT_TICK, 0, 0);  // tick 3: none
    EXPECT_EQ(CountKind(0x40d), trail_before + 1);
    // The fall ends when its keys do.
    s->Tick = 201;
    s->OnMessage(OBJECT_TICK, 0, 0);
    EXPECT_EQ(s->State, STATE_FINISHED);
  }
}

TEST_F(DecorationTest, HitEndsAStar) {
  star* s = SpawnStar();
  s->OnMessage(OBJECT_HIT, 0, 0);
  EXPECT_EQ(s->State, STATE_FINISHED);
}

TEST_F(DecorationTest, FogAndBackdropKeepTheirLookAndCountTwice) {
  for (const uint32_t kind : {0x704u, 0x721u}) {
    game_object* o = SpawnKind(kind, 6, 5, 5);
    ASSERT_NE(o, nullptr);
    o->Colour = 0x80112233;
    o->Scale = 0.4f;
    // A key like this would change colour and scale if it were played; the checks below show that
    // it is ignored.
    o->Keys.PushBack(key_frame(5, 0xFFFFFFFF, 3.0f));
    for (int i = 0; i < 10; ++i) o->OnMessage(OBJECT_TICK, 0, 0);
    // Ten messages move the counter by 20, two for each.
    EXPECT_EQ(o->Tick, 20);
    EXPECT_EQ(o->Colour, 0x80112233u);
    EXPECT_FLOAT_EQ(o->Scale, 0.4f);
    EXPECT_EQ(o->State, STATE_IDLE);
  }
}

TEST_F(DecorationTest, GenericRecordsRoundTrip) {
  for (const uint32_t kind : {0x701u, 0x709u, 0x73bu}) {
    game_object* o = SpawnKind(kind, 6.5f, 4.5f, 5.5f);
    ASSERT_NE(o, nullptr);
    o->Keys.PushBack(key_frame(3, 0x11223344, 2.0f));
    memory_writer out;
    ASSERT_EQ(o->Save(out), 0);
    // The common record takes 100 bytes and the one key 12 more.
    EXPECT_EQ(out.Bytes.Size(), 100u + 12u);
    game_object* back = World->Templates.Find(kind)->CreateObject(World, 0);
    ASSERT_NE(back, nullptr);
    memory_reader in(out.Bytes.Begin(), static_cast<uint32_t>(out.Bytes.Size()));
    EXPECT_EQ(back->Load(in), 0);
    EXPECT_EQ(back->GetType(), o->GetType());
    EXPECT_EQ(back->Keys.Size(), 1u);
    EXPECT_NEAR(back->GetPosition()[0], 6.5, 1e-6);
    // The object came straight from CreateObject and was not spawned into the world, so the test
    // has to delete it.
    delete back;
  }
}

}  // namespace
