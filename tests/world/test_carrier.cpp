/*
 * Takes carriers through their life in a stepped world: launching scouts on a fixed beat, taking
 * hits until one breaks them, sending out a last scout while fading, and being saved and loaded.
 * The tests place carriers through the shared fixture and read the outcome from the world's object
 * list, the score and the recorded sounds.
 */
#include <vector>

#include "world/carrier.h"
#include "world/craft.h"
#include "world/record_io.h"
#include "world_fixture.h"

namespace {

class CarrierTest : public WorldTest {
 protected:
  carrier* Place(uint32_t kind = 0x803) { return static_cast<carrier*>(SpawnKind(kind, 6.0f, 6.0f, kPlayPlaneZ)); }
};

TEST_F(CarrierTest, LaunchesAtSteps1And513) {
  carrier* c = Place();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetType(), kTypeCarrier);
  EXPECT_EQ(c->State, STATE_ACTIVE);
  // The launched scouts leave the playfield on their own; count launches as they come.
  int launches = 0;
  std::vector<int> steps;
  for (int step = 1; step <= 1100; ++step) {
    // Earlier scouts may leave during the loop, so the count is compared around a single step; a
    // total taken at the end would miss launches.
    const int before = CountKind(0x801);
    World->Step();
    if (CountKind(0x801) > before) {
      ++launches;
      steps.push_back(step);
    }
    if (step == 1) {
      scout* s = static_cast<scout*>(World->Objects.Back());
      ASSERT_EQ(s->GetType(), kTypeScout);
      EXPECT_NEAR(s->GetPosition()[0], 6.0 - 0.25 - 0.05, 1e-4);  // off its -x side
      EXPECT_EQ(s->WantedHeading, 0.0f);
      ASSERT_EQ(s->Keys.Size(), 2u);
      EXPECT_EQ(s->Keys[0].Colour, 0x00FFFFFFu);
      EXPECT_EQ(s->Keys[1].Tick, 30);
    }
  }
  // Launches lie 512 steps apart, so 1100 steps take in the third at 1025 and stop before 1537,
  // where a fourth would be due.
  EXPECT_EQ(steps, (std::vector<int>{1, 513, 1025}));
  EXPECT_EQ(launches, 3);
}

TEST_F(CarrierTest, FifthHitBreaksItForExactly1000) {
  carrier* c = Place(0x804);
  for (int i = 0; i < 4; ++i) c->OnMessage(OBJECT_HIT, 1, 0);
  EXPECT_EQ(c->Damage, 4);
  EXPECT_EQ(c->State, STATE_ACTIVE);
  EXPECT_EQ(c->Image, c->Template->Image);
  EXPECT_EQ(Score(), 0);
  EXPECT_TRUE(Sink.Sounds.empty());
  c->Tick = 300;  // not a launch tick: only the breaking resets it to one
  c->OnMessage(OBJECT_HIT, 1, 0);
  EXPECT_EQ(Score(), 1000);
  EXPECT_EQ(c->State, STATE_DYING);
  EXPECT_EQ(c->Damage, 4);  // the breaking hit adds nothing
  ASSERT_EQ(Sink.Sounds.size(), 1u);
  EXPECT_EQ(Sink.Sounds[0].Slot, 5);
  EXPECT_TRUE(Sink.Sounds[0].Positioned);
  EXPECT_EQ(CountKind(0x405), 1);
  EXPECT_EQ(CountKind(0x42c), 20);
  EXPECT_EQ(CountKind(0x407), 8);
  c->OnMessage(OBJECT_HIT, 255, 0);  // dying: ignored
  EXPECT_EQ(Score(), 1000);
  // One last scout at the next step, then the fade ends on the 16th.
  const int scouts = CountKind(0x802);
  World->Step();
  EXPECT_EQ(CountKind(0x802), scouts + 1);
  // One step has already run, so this loop does steps 2 to 15 and leaves the 16th to the call
  // after the check.
  for (int i = 2; i < 16; ++i) World->Step();
  EXPECT_TRUE(Listed(c));
  World->Step();
  EXPECT_FALSE(Listed(c));
  EXPECT_EQ(Score(), 1000);
}

TEST_F(CarrierTest, OneBigHitBreaksIt) {
  // Each damage value gets a carrier of its own, so the two breaks add up to 2000 points.
  for (const intptr_t damage : {100, 255}) {
    carrier* c = Place();
    c->OnMessage(OBJECT_HIT, damage, 0);
    EXPECT_EQ(c->State, STATE_DYING);
  }
  EXPECT_EQ(Score(), 2000);
}

TEST_F(CarrierTest, RecordRoundTrip) {
  carrier* c = Place();
  c->OnMessage(OBJECT_HIT, 1, 0);
  c->OnMessage(OBJECT_HIT, 1, 0);
  memory_writer out;
  ASSERT_EQ(c->Save(out), 0);
  EXPECT_EQ(out.Bytes.Size(), 108u);
  game_object* back = World->Templates.Find(0x803)->CreateObject(World, 0);
  memory_reader in(out.Bytes.Begin(), static_cast<uint32_t>(out.Bytes.Size()));
  ASSERT_EQ(back->Load(in), 0);
  EXPECT_EQ(static_cast<carrier*>(back)->Damage, 2);
  // Changing the first byte to 2 is enough for Load to refuse the record with 6, although its
  // length and the rest are unchanged.
  out.Bytes[0] = 2;
  memory_reader bad(out.Bytes.Begin(), static_cast<uint32_t>(out.Bytes.Size()));
  EXPECT_EQ(back->Load(bad), 6);
  delete back;
}

}  // namespace
