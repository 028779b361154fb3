// Object handles: acquiring and releasing in a small table and in a large one
// (as long play leaves it: thousands of slots, most of them released long ago),
// timed alike in one run, and their ratio. Acquire should not care how long the
// table is.
//
// Both tables see the same traffic: a few long-lived objects hold the lowest
// slots (a level's bricks), and short-lived ones (particles) come and go: each
// pair releases the oldest of them and acquires a new one. Every 16 pairs the
// stamp moves on by 1026 units, so that the slots just released can be had
// again and the table keeps its size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>

#include "engine/memory_system.h"
#include "world/object_handles.h"

namespace {

constexpr uint32_t kShortLived = 20;
constexpr int kPairsPerStampStep = 16;

class handle_traffic {
 public:
  // A table of `slots` with the first `long_lived` live and the rest released
  // and old enough.
  handle_traffic(uint32_t slots, uint32_t long_lived) {
    Swap();
    for (uint32_t i = 0; i < slots; ++i) object_handles::Acquire(NextValue());
    for (uint32_t h = long_lived + 1; h <= slots; ++h) object_handles::Release(h);
    g_memory_system.handle_stamp += 1026;
    for (uint32_t& h : Live_) h = object_handles::Acquire(NextValue());
    Swap();
  }

  void Pairs(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      object_handles::Release(Live_[Oldest_]);
      Live_[Oldest_] = object_handles::Acquire(NextValue());
      Oldest_ = (Oldest_ + 1) % kShortLived;
      if (++Pairs_ % kPairsPerStampStep == 0) g_memory_system.handle_stamp += 1026;
    }
  }
  // The program has one table: each traffic brings its own in and takes it out again.
  void Enter() {
    Swap();
    Pairs(1);  // the index reads the table here, not in a timed batch
  }
  void Leave() { Swap(); }
  std::size_t Slots() const { return Table_.Size(); }

 private:
  uintptr_t NextValue() { return Value_ += 16; }
  void Swap() {
    std::swap(Table_, g_memory_system.object_handles);
    std::swap(Stamp_, g_memory_system.handle_stamp);
    object_handles::Reindex();
  }

  growable_array<uintptr_t, 100> Table_;
  uint32_t Stamp_ = 1;
  uint32_t Live_[kShortLived] = {};
  uint32_t Oldest_ = 0;
  uint64_t Pairs_ = 0;
  uintptr_t Value_ = 0x10000;
};

double TimeBatch(handle_traffic& t, std::size_t pairs) {
  t.Enter();
  const auto start = std::chrono::steady_clock::now();
  t.Pairs(pairs);
  const auto end = std::chrono::steady_clock::now();
  t.Leave();
  return std::chrono::duration<double, std::nano>(end - start).count();
}

void BM_HandleSmallVsLarge(benchmark::State& state) {
  constexpr std::size_t kBatch = 200000;
  handle_traffic small(100, 50);
  handle_traffic large(13000, 1000);
  double small_ns = 0, large_ns = 0;
  for (auto _ : state) {
    small_ns += TimeBatch(small, kBatch);
    large_ns += TimeBatch(large, kBatch);
  }
  const double pairs = static_cast<double>(state.iterations()) * kBatch;
  state.counters["ns_small"] = small_ns / pairs;
  state.counters["ns_large"] = large_ns / pairs;
  state.counters["large_over_small"] = large_ns / small_ns;
  state.counters["slots_small"] = static_cast<double>(small.Slots());
  state.counters["slots_large"] = static_cast<double>(large.Slots());
}
BENCHMARK(BM_HandleSmallVsLarge)->Name("Handle/acquire_release_small_vs_large")->Unit(benchmark::kMillisecond);

}  // namespace
