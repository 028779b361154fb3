// world::Step on a small level (three walls, 150 bricks, 60 stars, 3 balls)
// and on one of 2,000 objects, with the median time of a step; beside the big
// one, the same number of neighbourhood queries answered by the grid and by a
// brute-force walk over every object. The world-core figures use plain objects
// of the built-in kinds, so that the population stays the one named (the
// object classes break bricks and throw particles); the small level is also
// timed with the object classes, rebuilt after each window of steps, and once
// more with 6 craft, 10 capsules, 4 bombs and the game's star background.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/random.h"
#include "world/game.h"
#include "world/level_builder.h"
#include "world/object_handles.h"
#include "world/ode_setup.h"
#include "world/spawn_effects.h"
#include "world/world.h"

namespace {

struct level_shape {
  int Bricks, BrickColumns;
  int Stars;
  int Balls;
  bool Classes;  // the kinds' object classes, else plain objects of the same templates
};

// Steps timed on one build of a level before it is built afresh.
constexpr int kWindowSteps = 250;

// Replaces every template by a plain base template with the same fields, so
// that objects of every kind are bare game_objects.
void UsePlainTemplates(world& w) {
  std::vector<object_template> plain;
  for (const object_template* t = w.Templates.Begin(); t != w.Templates.End(); t = t->Next) {
    plain.push_back(*t);
  }
  w.Templates.Clear();
  for (object_template& t : plain) w.Templates.Add(t, t.KindId);
}

// Holds each ball near a goal speed, as the ball class does in its tick, and
// sends it back up near the bottom, as the bat would.
void KeepBallsGoing(world& w) {
  for (game_object* o = w.Objects.Begin(); o != w.Objects.End(); o = o->Next) {
    if (o->Template->Category() != CATEGORY_BALL) continue;
    const dReal* p = dBodyGetPosition(o->Body);
    const dReal* v0 = dBodyGetLinearVel(o->Body);
    if (p[1] < 1.5 && v0[1] < 0) dBodySetLinearVel(o->Body, v0[0], -v0[1], 0);
    const dReal* v = dBodyGetLinearVel(o->Body);
    const dReal speed = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    if (speed > 1e-6) {
      const dReal f = 1.0 + 0.1 * (4.0 / speed - 1.0);
      dBodySetLinearVel(o->Body, v[0] * f, v[1] * f, 0);
    } else {
      dBodySetLinearVel(o->Body, 2.0, 3.0, 0);
    }
  }
}

world* BuildLevel(const level_shape& shape) {
  OdeStart();
  world* w = new world(DefaultWorldSizeX(), DefaultWorldSizeY(), DefaultWorldSizeY());
  w->BuildTemplates();
  if (!shape.Classes) UsePlainTemplates(*w);
  const template_list& t = w->Templates;
  w->Spawn(t.Find(0x1000), 0.64f, 5.12f, 5.12f, 0);
  w->Spawn(t.Find(0x1000), 12.16f, 5.12f, 5.12f, 0);
  w->Spawn(t.Find(0x1001), 6.4f, 9.6f, 5.12f, 0);
  const int rows = (shape.Bricks + shape.BrickColumns - 1) / shape.BrickColumns;
  const float dx = 9.0f / static_cast<float>(shape.BrickColumns);
  const float dy = 4.5f / static_cast<float>(rows);
  for (int i = 0; i < shape.Bricks; ++i) {
    const int col = i % shape.BrickColumns, row = i / shape.BrickColumns;
    w->Spawn(t.Find(0x101 + (i % 7)), 1.9f + dx * col, 4.0f + dy * row, kPlayPlaneZ, 0);
  }
  for (int i = 0; i < shape.Stars; ++i) {
    w->Spawn(t.Find(0x701 + (i % 3)), 1.5f + 0.15f * (i % 60), 1.5f + 0.1f * (i / 60), 4.0f + 0.05f * (i % 50), 0);
  }
  for (int i = 0; i < shape.Balls; ++i) {
    game_object* b = w->Spawn(t.Find(0x300), 1.8f + 0.45f * (i % 20), 1.6f + 0.4f * (i / 20), kPlayPlaneZ, 0);
    dBodySetLinearVel(b->Body, 2.0 + 0.1 * (i % 5), 3.0, 0);
  }
  return w;
}

world* BuildSettledLevel(const level_shape& shape) {
  world* w = BuildLevel(shape);
  for (int i = 0; i < 50; ++i) {  // settle: cells and contact storage reach their size
    w->Step();
    KeepBallsGoing(*w);
  }
  return w;
}

void RunSteps(benchmark::State& state, const level_shape& shape) {
  world* w = BuildSettledLevel(shape);
  std::vector<double> micros;
  micros.reserve(1 << 16);
  double objects = 0;
  int in_window = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    w->Step();
    const auto stop = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    state.PauseTiming();
    objects += static_cast<double>(w->Objects.Count());
    KeepBallsGoing(*w);
    if (++in_window == kWindowSteps) {
      delete w;
      w = BuildSettledLevel(shape);
      in_window = 0;
    }
    state.ResumeTiming();
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros.empty() ? 0.0 : micros[micros.size() / 2];
  // The mean population of the steps timed.
  state.counters["objects"] = micros.empty() ? 0.0 : objects / static_cast<double>(micros.size());
  delete w;
}

void BM_StepSmallLevel(benchmark::State& state) { RunSteps(state, {150, 15, 60, 3, false}); }
BENCHMARK(BM_StepSmallLevel)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_StepTwoThousandObjects(benchmark::State& state) { RunSteps(state, {1500, 30, 400, 97, false}); }
BENCHMARK(BM_StepTwoThousandObjects)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_StepSmallLevelWithObjectClasses(benchmark::State& state) { RunSteps(state, {150, 15, 60, 3, true}); }
BENCHMARK(BM_StepSmallLevelWithObjectClasses)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The queries one step of the big level makes (the bounds of every object
// with a body and a geom, once per substep),
// answered by the grid or by testing every object.
std::vector<query_box> BallBoxes(world& w) {
  std::vector<query_box> boxes;
  for (game_object* o = w.Objects.Begin(); o != w.Objects.End(); o = o->Next) {
    if (o->Body == nullptr || o->Geom == nullptr) continue;
    query_box q;
    q.Set(o->Bounds[0], o->Bounds[2], o->Bounds[4], o->Bounds[1], o->Bounds[3], o->Bounds[5]);
    boxes.push_back(q);
    boxes.push_back(q);
  }
  return boxes;
}

void BM_QueriesGrid(benchmark::State& state) {
  world* w = BuildLevel({1500, 30, 400, 97, false});
  const std::vector<query_box> boxes = BallBoxes(*w);
  object_vector result;
  size_t found = 0;
  for (auto _ : state) {
    for (query_box q : boxes) {
      w->Grid.Query(q, result);
      found += result.Size();
    }
  }
  benchmark::DoNotOptimize(found);
  state.counters["queries"] = static_cast<double>(boxes.size());
  delete w;
}
BENCHMARK(BM_QueriesGrid)->Unit(benchmark::kMicrosecond);

void BM_QueriesBruteForce(benchmark::State& state) {
  world* w = BuildLevel({1500, 30, 400, 97, false});
  const std::vector<query_box> boxes = BallBoxes(*w);
  object_vector result;
  size_t found = 0;
  for (auto _ : state) {
    for (const query_box& q : boxes) {
      result.Clear();
      for (game_object* o = w->Objects.Begin(); o != w->Objects.End(); o = o->Next) {
        const float* b = o->Bounds;
        if (b[0] < q.V[3] && b[1] > q.V[0] && b[2] < q.V[4] && b[3] > q.V[1] && b[4] < q.V[5] && b[5] > q.V[2]) {
          result.PushBack(o);
        }
      }
      found += result.Size();
    }
  }
  benchmark::DoNotOptimize(found);
  state.counters["queries"] = static_cast<double>(boxes.size());
  delete w;
}
BENCHMARK(BM_QueriesBruteForce)->Unit(benchmark::kMicrosecond);

// The small level with the game's life in it: a star background as the game
// draws it, 6 craft (scouts of both sides and fighters towing boxes), 10
// falling capsules and 4 bombs. Craft are shot down, bombs blast and capsules
// fall out, so the level is built afresh (untimed) after each window of
// steps and each timed step sees that mix.

int CountKinds(const world& w, uint32_t lo, uint32_t hi) {
  int n = 0;
  for (game_object* o = w.Objects.Begin(); o != w.Objects.End(); o = o->Next) {
    const uint32_t k = o->Template->KindId;
    n += k >= lo && k <= hi;
  }
  return n;
}

void BuildBusyLevel(game& g) {
  world& w = *g.World;
  BeginLevel(w, true, 7);
  const template_list& t = w.Templates;
  for (int i = 0; i < 150; ++i) {
    const int col = i % 15, row = i / 15;
    w.Spawn(t.Find(0x101 + (i % 7)), 1.9f + 0.6f * col, 4.0f + 0.45f * row, kPlayPlaneZ, 0);
  }
  for (int i = 0; i < 3; ++i) {
    game_object* b = w.Spawn(t.Find(0x300), 1.8f + 0.45f * i, 1.6f, kPlayPlaneZ, 0);
    dBodySetLinearVel(b->Body, 2.0 + 0.1 * i, 3.0, 0);
  }
  const uint32_t craft[6] = {0x801, 0x802, 0x805, 0x801, 0x802, 0x806};
  for (int i = 0; i < 6; ++i) {
    const float x = 2.0f + 1.6f * static_cast<float>(i), y = 2.6f + 0.25f * static_cast<float>(i);
    game_object* c = SpawnKindAt(&w, craft[i], x, y, kPlayPlaneZ);
    if (c != nullptr && c->GetType() == kTypeFighter) {
      game_object* box = SpawnKindAt(&w, 0x143, x + 0.6f, y, kPlayPlaneZ);
      JoinHinge(w, c, box, x + 0.3f, y, -1.0f, 1.0f, 0.3f, 1000.0f);
    }
  }
  for (int i = 0; i < 10; ++i) {
    SpawnKindAt(&w, 0x501 + static_cast<uint32_t>(i), 1.6f + 0.95f * static_cast<float>(i), 8.5f, kPlayPlaneZ);
  }
  for (int i = 0; i < 4; ++i) {
    SpawnKindAt(&w, 0x600, 2.5f + 2.5f * static_cast<float>(i), 3.4f, kPlayPlaneZ);
  }
}

void BM_StepWithCraftCapsulesBombs(benchmark::State& state) {
  OdeStart();
  SRand(1);
  game* g = new game();
  BuildBusyLevel(*g);
  std::vector<double> micros;
  micros.reserve(1 << 16);
  double objects = 0;
  int steps = 0;
  for (auto _ : state) {
    world& w = *g->World;
    const auto start = std::chrono::steady_clock::now();
    w.Step();
    const auto stop = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    state.PauseTiming();
    object_handles::AdvanceStamp();
    KeepBallsGoing(w);
    objects += w.Objects.Count();
    if (++steps % kWindowSteps == 0) BuildBusyLevel(*g);
    state.ResumeTiming();
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros.empty() ? 0.0 : micros[micros.size() / 2];
  state.counters["mean_objects"] = steps > 0 ? objects / steps : 0.0;
  BuildBusyLevel(*g);
  state.counters["craft"] = CountKinds(*g->World, 0x801, 0x806);
  state.counters["capsules"] = CountKinds(*g->World, 0x501, 0x510);
  state.counters["bombs"] = CountKinds(*g->World, 0x600, 0x600);
  state.counters["stars"] = CountKinds(*g->World, 0x701, 0x703);
  delete g;
}
BENCHMARK(BM_StepWithCraftCapsulesBombs)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
