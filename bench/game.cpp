// One full game step (world step, end check, spawners, clock) with a served
// ball in play, a flat bat following it and 150 bricks, in microseconds. The
// level is rebuilt outside the timing every 500 steps, and a lost ball is
// served again, so the figure stays one of live play.
#include <benchmark/benchmark.h>

#include "world/ball.h"
#include "world/bat.h"
#include "world/game.h"
#include "world/level_builder.h"
#include "world/object_handles.h"
#include "world/world.h"

namespace {

bat* BatOf(game& g) {
  game_object* o = object_handles::Resolve(g.BatHandle);
  return o != nullptr && o->GetType() == kTypeBat ? static_cast<bat*>(o) : nullptr;
}

void Setup(game& g) {
  BeginLevel(*g.World, true, 1);
  for (int i = 0; i < 150; ++i) {
    // Tougher bricks last longer, so most of the level stands for the run.
    PlaceObject(*g.World, (i % 3) == 0 ? 0x108 : 0x101 + (i % 7), 1.9f + 0.47f * (i % 20),
                4.0f + 0.22f * (i / 20), kPlayPlaneZ, 0);
  }
  g.SpareBalls = 1000;
  g.Start(BAT_FLAT);
  g.SetState(GAME_RUNNING);
  if (bat* b = BatOf(g)) b->OnMessage(OBJECT_FIRE, 0, 0);
}

void BM_GameStep150Bricks(benchmark::State& state) {
  game g;
  Setup(g);
  int steps = 0;
  for (auto _ : state) {
    if (++steps % 500 == 0) {
      state.PauseTiming();
      Setup(g);
      state.ResumeTiming();
    }
    g.Step();
    bat* b = BatOf(g);
    if (b == nullptr) continue;
    // The bat follows the ball, as a player would.
    for (game_object* o = g.World->Objects.Begin(); o != g.World->Objects.End(); o = o->Next) {
      if (o->GetType() == kTypeBall) b->TargetX = static_cast<float>(o->GetPosition()[0]);
    }
    if (g.State == GAME_BALL_LOST) {
      g.ServeBall();
      g.SetState(GAME_RUNNING);
      b->OnMessage(OBJECT_FIRE, 0, 0);
    }
  }
  state.counters["objects"] = g.World->Objects.Count();
}
BENCHMARK(BM_GameStep150Bricks)->Unit(benchmark::kMicrosecond);

}  // namespace
