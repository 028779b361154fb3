// Saving and loading a level of 300 objects with joints (walls, fixed bricks,
// pendulums, hinged pairs, moving bricks, storage boxes, stars), in memory and
// through a file, in microseconds per save or load.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "world/brick.h"
#include "world/game.h"
#include "world/level_builder.h"
#include "world/level_file.h"
#include "world/object_handles.h"
#include "world/record_io.h"
#include "world/world.h"

namespace {

// Appends to a vector that keeps its storage between saves.
class vector_writer : public record_writer {
 public:
  // The result is never false: if memory runs out, the insert throws instead. Each call adds after
  // what is already there, so a caller must clear Bytes before starting a new save.
  bool Write(const void* data, uint32_t bytes) override {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    Bytes.insert(Bytes.end(), p, p + bytes);
    return true;
  }
  std::vector<uint8_t> Bytes;
};

// Lets the handles of the objects a load replaced be reused, as the frame
// loop's stamp does between steps in play.
void AgeHandles() {
  for (int i = 0; i < 520; ++i) object_handles::AdvanceStamp();
}

// The count in placed ties the groups together: 3 walls + 120 + 40 + 60 hinged + 30 + 20 boxes
// make 273, so the last loop adds 27 stars. A changed group size still gives 300 as long as the
// groups before the stars do not pass it. Each group starts at its own height (4.0, 5.4, 6.0, 7.0,
// 7.6), so their rows do not coincide.
void Build300(world& w) {
  BeginLevel(w, false, 1);  // 3 walls
  int placed = 3;
  for (int i = 0; i < 120; ++i, ++placed) {
    PlaceObject(w, 0x101 + (i % 7), 1.9f + 0.47f * (i % 20), 4.0f + 0.2f * (i / 20), kPlayPlaneZ, 0);
  }
  for (int i = 0; i < 40; ++i, ++placed) {
    PlaceObject(w, 0x116 + (i % 2), 1.9f + 0.47f * (i % 20), 5.4f + 0.2f * (i / 20), kPlayPlaneZ, 0);
  }
  // Each turn places two objects, hence the step of 2. Pairs are 0.94 apart, twice the pitch of
  // the other rows, with the hinge midway: for i = 0 the objects are at x = 1.9 and 2.36 and the
  // joint at 2.13.
  for (int i = 0; i < 30; ++i, placed += 2) {
    const float x = 1.9f + 0.94f * (i % 10), y = 6.0f + 0.2f * (i / 10);
    game_object* a = PlaceObject(w, 0x111, x, y, kPlayPlaneZ, 0);
    game_object* b = PlaceObject(w, 0x118, x + 0.46f, y, kPlayPlaneZ, 0);
    JoinHinge(w, a, b, x + 0.23f, y, -1, 1, 0.3f, 1000);
  }
  for (int i = 0; i < 30; ++i, ++placed) {
    PlaceObject(w, 0x112 + (i % 4), 1.9f + 0.47f * (i % 20), 7.0f + 0.2f * (i / 20), kPlayPlaneZ, 0);
  }
  // The stored kinds run from 0x501 to 0x510 and then repeat: box 15 holds 0x510, box 16 holds
  // 0x501 again.
  for (int i = 0; i < 20; ++i, ++placed) {
    SetStoredKind(PlaceObject(w, 0x142, 1.9f + 0.47f * i, 7.6f, kPlayPlaneZ, 0), 0x501 + (i % 16));
  }
  for (; placed < 300; ++placed) {
    PlaceObject(w, 0x701 + (placed % 3), 1.5f + 0.1f * (placed % 90), 2.0f, 5.0f, 0);
  }
}

void BM_SaveLevel300(benchmark::State& state) {
  game g;
  Build300(*g.World);
  vector_writer out;
  for (auto _ : state) {
    // Without this the saves would pile up in Bytes; with it the size reported after the loop is
    // that of a single save.
    out.Bytes.clear();
    benchmark::DoNotOptimize(SaveLevel(*g.World, out));
  }
  state.counters["objects"] = g.World->Objects.Count();
  state.counters["bytes"] = static_cast<double>(out.Bytes.size());
}
BENCHMARK(BM_SaveLevel300)->Unit(benchmark::kMicrosecond);

void BM_LoadLevel300(benchmark::State& state) {
  game g;
  Build300(*g.World);
  vector_writer out;
  SaveLevel(*g.World, out);
  // Every load goes into this second game, so from the second iteration on a load also replaces
  // the objects of the one before.
  game target;
  for (auto _ : state) {
    memory_reader in(out.Bytes.data(), static_cast<uint32_t>(out.Bytes.size()));
    benchmark::DoNotOptimize(LoadLevel(*target.World, in));
    // This runs with the clock on, so the time per load includes the ageing.
    AgeHandles();
  }
  state.counters["objects"] = target.World->Objects.Count();
}
BENCHMARK(BM_LoadLevel300)->Unit(benchmark::kMicrosecond);

void BM_SaveLevelFile300(benchmark::State& state) {
  game g;
  Build300(*g.World);
  const std::string path = "/tmp/zarvo_bench_level.lev";
  for (auto _ : state) benchmark::DoNotOptimize(SaveLevelFile(*g.World, path.c_str()));
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveLevelFile300)->Unit(benchmark::kMicrosecond);

void BM_LoadLevelFile300(benchmark::State& state) {
  game g;
  Build300(*g.World);
  // The name differs from the one BM_SaveLevelFile300 removes, and the file is written once,
  // before the timing starts.
  const std::string path = "/tmp/zarvo_bench_level_in.lev";
  SaveLevelFile(*g.World, path.c_str());
  game target;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LoadLevelFile(*target.World, path.c_str(), nullptr));
    AgeHandles();
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadLevelFile300)->Unit(benchmark::kMicrosecond);

}  // namespace
