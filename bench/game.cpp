// One full game step (world step, end check, spawners, clock) with a served
// ball in play, a flat bat following it and 150 bricks, in microseconds. The
// level is rebuilt outside the timing every 500 steps, and a lost ball is
// served again, so the figure stays one of live play.
//
// Long play: the soak test's scenario (a menu-background-like level, the
// spawners, the bot) for its 30,000 steps, every game::Step timed on its own,
// so that costs which grow with play time show as a tail above the median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/memory_system.h"
#include "support/soak_scenario.h"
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
    PlaceObject(*g.World, (i % 3) == 0 ? 0x108 : 0x101 + (i % 7), 1.9f + 0.47f * (i % 20), 4.0f + 0.22f * (i / 20),
                kPlayPlaneZ, 0);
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

void BM_LongPlayTail(benchmark::State& state) {
  std::vector<double> micros;
  micros.reserve(kSoakSteps);
  size_t handles = 0;
  for (auto _ : state) {
    micros.clear();
    game g;
    StartSoak(g);
    soak_tally tally;
    for (int step = 1; step <= kSoakSteps; ++step) {
      SoakBeforeStep(g, step, &tally);
      const auto start = std::chrono::steady_clock::now();
      g.Step();
      const auto stop = std::chrono::steady_clock::now();
      micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
      object_handles::AdvanceStamp();
    }
    handles = g_memory_system.object_handles.Size();
  }
  double total = 0;
  for (double m : micros) total += m;
  std::sort(micros.begin(), micros.end());
  const size_t n = micros.size();
  state.counters["median_us"] = micros[n / 2];
  state.counters["p99_us"] = micros[n * 99 / 100];
  state.counters["max_us"] = micros[n - 1];
  state.counters["mean_us"] = total / static_cast<double>(n);
  state.counters["p99_over_median"] = micros[n * 99 / 100] / micros[n / 2];
  // The handle table's size at the end of the run (slots, live and released).
  state.counters["handles"] = static_cast<double>(handles);
}
// One run is 30,000 steps; every step of it is a sample.
BENCHMARK(BM_LongPlayTail)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
