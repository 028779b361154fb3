/*
 * Drives a game without a window, from level creation through serving and stepping to the decision
 * that ends it, and checks its state, counters and objects. Start makes the bat and serves a ball
 * onto it, SetState sets the game running, and OBJECT_FIRE sent to the bat lets the ball go. The
 * bat is reached through a handle that may no longer resolve, so serving has to cope with its
 * absence. Play time follows the injected clock, which moves only when a test advances it.
 */
#include <cmath>

#include "world/ball.h"
#include "world/bat.h"
#include "world/brick.h"
#include "world/level_builder.h"
#include "world/object_handles.h"
#include "world_fixture.h"

namespace {

using GameTest = WorldTest;

// Gives the first ball in list order, or null when the world has none. The type check is what
// makes the downcast valid.
ball* FirstBall(world* w) {
  for (game_object* o = w->Objects.Begin(); o != w->Objects.End(); o = o->Next) {
    if (o->GetType() == kTypeBall) return static_cast<ball*>(o);
  }
  return nullptr;
}

TEST_F(GameTest, ConstructionAndNewLevel) {
  EXPECT_EQ(Game->State, GAME_STOPPED);
  EXPECT_EQ(Game->SpareBalls, 10);
  EXPECT_EQ(World->Grid.Counts[0], 19);
  EXPECT_EQ(Game->NewLevel(), 0);
  EXPECT_EQ(CountKind(0x1000), 2);
  EXPECT_EQ(CountKind(0x1001), 1);
  EXPECT_EQ(CountKind(0x701), 50);
  EXPECT_EQ(CountKind(0x702), 5);
  EXPECT_EQ(CountKind(0x703), 5);
  EXPECT_EQ(Game->CreateStars(), 0);
  EXPECT_EQ(CountKind(0x701), 50) << "the old stars are replaced";
}

// One world for CheckEnd to judge. BrickX and BrickY are not used when BrickKind is 0.
struct end_case {
  const char* Name;
  uint32_t BrickKind;  // 0: none
  float BrickX, BrickY;
  bool Ball;
  int32_t Spares;
  int32_t Expected;
};

// A lost ball outranks a cleared level: no brick, no ball and one spare give GAME_BALL_LOST, not
// GAME_LEVEL_COMPLETED. A brick at x 0.64, a towed box and a hard brick do not keep the level
// open, while a storage box does.
TEST_F(GameTest, CheckEndTable) {
  const end_case cases[] = {
      {"no bricks", 0, 0, 0, true, 3, GAME_LEVEL_COMPLETED},
      {"brick and ball", 0x101, 6.0f, 6.0f, true, 3, GAME_RUNNING},
      {"no ball, spares", 0x101, 6.0f, 6.0f, false, 2, GAME_BALL_LOST},
      {"no ball, none left", 0x101, 6.0f, 6.0f, false, 0, GAME_OVER},
      {"brick over the wall", 0x101, 0.64f, 6.0f, true, 3, GAME_LEVEL_COMPLETED},
      {"towed box", 0x143, 6.0f, 6.0f, true, 3, GAME_LEVEL_COMPLETED},
      {"storage box counts", 0x142, 6.0f, 6.0f, true, 3, GAME_RUNNING},
      {"hard brick", 0x121, 6.0f, 6.0f, true, 3, GAME_LEVEL_COMPLETED},
      {"last brick and ball together", 0, 0, 0, false, 1, GAME_BALL_LOST},
  };
  for (const end_case& c : cases) {
    // Empties the world so that no ball or brick of the previous row is counted.
    World->ClearObjects();
    SpawnWalls(*World);
    if (c.BrickKind != 0) {
      ASSERT_NE(SpawnKind(c.BrickKind, c.BrickX, c.BrickY), nullptr) << c.Name;
    }
    if (c.Ball) SpawnKind(0x300, 6.0f, 3.0f);
    Game->SpareBalls = c.Spares;
    Game->State = GAME_RUNNING;
    Game->CheckEnd();
    EXPECT_EQ(Game->State, c.Expected) << c.Name;
    EXPECT_EQ(Game->BallsInPlay, c.Ball ? 1 : 0) << c.Name;
    // Completing a level also halts the ball still in play.
    if (c.Expected == GAME_LEVEL_COMPLETED && c.Ball) {
      EXPECT_EQ(FirstBall(World)->Speed, 0.0f) << c.Name;
    }
  }
}

// The first ball costs no spare: with the count at 0 Start still serves, and the count does not
// drop to -1.
TEST_F(GameTest, StartServesAFreeBallHeldOnTheBat) {
  Game->NewLevel();
  Game->SpareBalls = 0;
  Game->Start(BAT_FLAT);
  EXPECT_EQ(Game->SpareBalls, 0);
  game_object* b = object_handles::Resolve(Game->BatHandle);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetType(), kTypeBat);
  EXPECT_EQ(static_cast<bat*>(b)->BatType, BAT_FLAT);
  ball* served = FirstBall(World);
  ASSERT_NE(served, nullptr);
  // This single joint is what holds the ball to the bat until it is fired.
  EXPECT_EQ(dBodyGetNumJoints(served->Body), 1);
  EXPECT_NEAR(served->GetPosition()[1], 1.9, 1e-5);
  EXPECT_EQ(CountKind(0x425), 8);
  EXPECT_EQ(CountKind(0x42a), 8);
  ASSERT_EQ(CountSlot(SOUND_SERVE), 1);
  EXPECT_FALSE(Sink.Sounds.back().Positioned);
}

TEST_F(GameTest, ServeWithAGoneBatDoesNothing) {
  Game->NewLevel();
  Game->Start(BAT_CURVED);
  const int32_t spares = Game->SpareBalls;
  World->RemoveObject(object_handles::Resolve(Game->BatHandle));
  const int balls = CountKind(0x300);
  Game->ServeBall();
  EXPECT_EQ(Game->SpareBalls, spares);
  EXPECT_EQ(CountKind(0x300), balls);
  // Zero means no bat was ever set, a separate case from the stale handle above.
  Game->BatHandle = 0;
  Game->ServeBall();
  EXPECT_EQ(Game->SpareBalls, spares);
}

TEST_F(GameTest, StartThatCannotServeKeepsTheSpareCount) {
  // Without a ball to serve, and without a bat to serve it on.
  for (const uint32_t missing : {0x300u, 0x200u}) {
    game g;
    // Find returns a const pointer into the table and Erase wants a mutable one, hence the cast.
    g.World->Templates.Erase(const_cast<object_template*>(g.World->Templates.Find(missing)));
    g.NewLevel();
    g.SpareBalls = 3;
    g.Start(BAT_FLAT);
    EXPECT_EQ(g.SpareBalls, 3) << std::hex << missing;
    EXPECT_EQ(FirstBall(g.World), nullptr);
    // A missing ball template still leaves a bat behind; a missing bat template leaves the handle
    // at 0.
    EXPECT_EQ(g.BatHandle != 0, missing != 0x200u);
  }
}

TEST_F(GameTest, StoppedTimeIsNotPlayTime) {
  Game->NewLevel();
  // Without a brick the level would count as completed and stop running.
  SpawnKind(0x101, 6.0f, 6.0f);
  Game->Start(BAT_CURVED);
  Game->SetState(GAME_RUNNING);
  for (int i = 0; i < 10; ++i) {
    Clock.AdvanceMilliseconds(20);
    Game->Step();
  }
  EXPECT_EQ(Game->PlayTime, 200u);
  EXPECT_EQ(Game->Tick, 10u);
  Game->SetState(GAME_STOPPED);
  // The step taken while stopped must swallow these 5000 ms uncounted; otherwise the next running
  // step would add 5020 to the play time instead of 20.
  Clock.AdvanceMilliseconds(5000);
  Game->Step();
  Game->SetState(GAME_RUNNING);
  Clock.AdvanceMilliseconds(20);
  Game->Step();
  EXPECT_EQ(Game->PlayTime, 220u);
  EXPECT_EQ(Game->Tick, 11u);
}

// The whole road: start, serve, the ball breaks a brick and scores, the ball is
// lost, then the last spare is served and lost too.
TEST_F(GameTest, HeadlessPlayOfAFixtureLevel) {
  BeginLevel(*World, false, 1);
  PlaceObject(*World, 0x101, 6.4f, 3.2f, kPlayPlaneZ, 0.0f);  // in the ball's way
  PlaceObject(*World, 0x102, 3.0f, 7.0f, kPlayPlaneZ, 0.0f);  // out of it: keeps the level open
  Game->SpareBalls = 1;
  Game->Score = 0;
  Game->Start(BAT_CURVED);
  Game->SetState(GAME_RUNNING);
  bat* b = static_cast<bat*>(object_handles::Resolve(Game->BatHandle));
  ASSERT_NE(b, nullptr);
  b->OnMessage(OBJECT_FIRE, 0, 0);  // the click that releases the ball
  b->TargetX = 2.0f;                // and out of the ball's way
  int steps = 0;
  // The bound keeps a ball that never hits from hanging the test. The count carries on through the
  // later loops, so 2000 and 4000 are totals.
  while (Game->Score == 0 && steps < 200) {
    Clock.AdvanceMilliseconds(20);
    Game->Step();
    ++steps;
  }
  EXPECT_EQ(Game->Score, 10) << "after " << steps << " steps";
  EXPECT_GE(CountSlot(SOUND_DISTORT1) + CountSlot(27) + CountSlot(28) + CountSlot(29) + CountSlot(30), 1);
  while (Game->State == GAME_RUNNING && steps < 2000) {
    Game->Step();
    ++steps;
  }
  EXPECT_EQ(Game->State, GAME_BALL_LOST);
  EXPECT_EQ(Game->BallsInPlay, 0);
  EXPECT_EQ(Game->SpareBalls, 1);
  EXPECT_EQ(CountKind(0x101), 0) << "the broken brick faded and was removed";

  // Looked up again by handle, because the old pointer would dangle had the bat been removed
  // during the steps between.
  b = static_cast<bat*>(object_handles::Resolve(Game->BatHandle));
  ASSERT_NE(b, nullptr);
  b->TargetX = 6.4f;
  for (int i = 0; i < 3; ++i) Game->Step();
  // Losing the ball left the count at 1; it is this serve that spends the spare.
  Game->ServeBall();
  EXPECT_EQ(Game->SpareBalls, 0);
  Game->SetState(GAME_RUNNING);
  b->OnMessage(OBJECT_FIRE, 0, 0);
  b->TargetX = 11.0f;
  while (Game->State == GAME_RUNNING && steps < 4000) {
    Game->Step();
    ++steps;
  }
  EXPECT_EQ(Game->State, GAME_OVER);
  Game->Step();
  EXPECT_EQ(Game->State, GAME_OVER);
}

}  // namespace
