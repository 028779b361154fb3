// Each world plays, shows and scores through its own services: a second
// world beside the fixture's takes nothing from it and gives it nothing, and
// a world with none filled in is silent, shows no labels and scores nowhere.
#include "world/score.h"
#include "world_fixture.h"

namespace {

// What one catch and one break leave in a world's sinks and game.
struct services_seen {
  size_t Sounds, Positioned, Labels;
  int32_t Score, SpareBalls;
};

// A bat with an extra-ball capsule on it (caught at its first tick: a sound,
// a label, 150 points and a spare ball) and a brick broken by a hit (a
// positioned sound and 10 points).
void CatchAndBreak(world& w) {
  ASSERT_NE(SpawnKindAt(&w, 0x200, 6.4f, 1.7f, kPlayPlaneZ), nullptr);
  game_object* capsule = SpawnKindAt(&w, 0x504, 6.4f, 1.7f, kPlayPlaneZ);
  game_object* brick = SpawnKindAt(&w, 0x101, 3.0f, 6.0f, kPlayPlaneZ);
  ASSERT_NE(capsule, nullptr);
  ASSERT_NE(brick, nullptr);
  capsule->OnMessage(OBJECT_TICK, 0, 0);
  brick->OnMessage(OBJECT_HIT, 255, 0);
  EXPECT_EQ(capsule->State, STATE_DYING) << "caught";
  EXPECT_EQ(brick->State, STATE_DYING) << "broken";
}

services_seen Seen(const recording_sinks& sinks, const game& g) {
  size_t positioned = 0;
  for (const sound_event& s : sinks.Sounds) positioned += s.Positioned;
  return {sinks.Sounds.size(), positioned, sinks.Labels.size(), g.Score, g.SpareBalls};
}

void ExpectSeen(const services_seen& seen, const services_seen& want, const char* who) {
  EXPECT_EQ(seen.Sounds, want.Sounds) << who;
  EXPECT_EQ(seen.Positioned, want.Positioned) << who;
  EXPECT_EQ(seen.Labels, want.Labels) << who;
  EXPECT_EQ(seen.Score, want.Score) << who;
  EXPECT_EQ(seen.SpareBalls, want.SpareBalls) << who;
}

constexpr services_seen kNothing = {0, 0, 0, 0, 10};
constexpr services_seen kCatchAndBreak = {2, 1, 1, 160, 11};

class WorldServicesTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    OtherSink.FillInto(*Other.World);
  }
  recording_sinks OtherSink;
  game Other;  // a second game with sinks of its own
};

TEST_F(WorldServicesTest, EachGameNamesItselfInItsWorld) {
  EXPECT_EQ(World->Services.Game, Game);
  EXPECT_EQ(GameOfWorld(World), Game);
  EXPECT_EQ(Other.World->Services.Game, &Other);
  EXPECT_EQ(GameOfWorld(Other.World), &Other);
  EXPECT_EQ(GameOfWorld(nullptr), nullptr);
}

TEST_F(WorldServicesTest, TwoWorldsWithTheirOwnSinksNeverCross) {
  struct order {
    const char* Name;
    bool FixtureFirst;
  };
  for (const order& o : {order{"the fixture's world first", true}, order{"the other first", false}}) {
    SCOPED_TRACE(o.Name);
    for (world* w : {World, Other.World}) w->ClearObjects();
    Sink = recording_sinks();
    OtherSink = recording_sinks();
    Game->Score = Other.Score = 0;
    Game->SpareBalls = Other.SpareBalls = 10;

    CatchAndBreak(o.FixtureFirst ? *World : *Other.World);
    ExpectSeen(Seen(Sink, *Game), o.FixtureFirst ? kCatchAndBreak : kNothing, "fixture");
    ExpectSeen(Seen(OtherSink, Other), o.FixtureFirst ? kNothing : kCatchAndBreak, "other");

    CatchAndBreak(o.FixtureFirst ? *Other.World : *World);
    ExpectSeen(Seen(Sink, *Game), kCatchAndBreak, "fixture");
    ExpectSeen(Seen(OtherSink, Other), kCatchAndBreak, "other");
  }
}

TEST_F(WorldServicesTest, ABareWorldIsSilentShowsNoLabelsAndScoresNowhere) {
  world bare(DefaultWorldSizeX(), DefaultWorldSizeY(), DefaultWorldSizeY());
  ASSERT_TRUE(bare.BuildTemplates());
  EXPECT_EQ(bare.Services.Sounds, nullptr);
  EXPECT_EQ(bare.Services.Labels, nullptr);
  EXPECT_EQ(GameOfWorld(&bare), nullptr);
  CatchAndBreak(bare);
  AddGameScore(&bare, 5);
  PlayWorldSound(&bare, SOUND_SERVE, 1);
  ShowFloatingLabel(&bare, 11);
  // Nor does a missing world reach anyone's.
  AddGameScore(nullptr, 5);
  PlayWorldSound3D(nullptr, SOUND_HIT1, 0, 0, 0, 1);
  ShowFloatingLabel(nullptr, 11);
  ExpectSeen(Seen(Sink, *Game), kNothing, "fixture");
  ExpectSeen(Seen(OtherSink, Other), kNothing, "other");
}

}  // namespace
