// The pool allocator against glibc's malloc on a game-like pattern: blocks of
// 16 bytes to 64 KiB (mostly small: objects, key frames, list nodes; a few big:
// buffers, textures' staging), with 20,000 live blocks at steady state. Each
// step frees a random live block and allocates one of a random size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/memory_system.h"

namespace {

constexpr std::size_t kLive = 20000;
constexpr std::size_t kPlan = 1 << 20;  // pre-drawn sizes and victims, cycled

struct plan {
  std::vector<uint32_t> Sizes;
  std::vector<uint32_t> Victims;
};

// Log-uniform within three bands: 70 % 16-256 B, 25 % 256 B-4 KiB, 5 % 4-64 KiB.
const plan& Plan() {
  static const plan p = [] {
    plan out;
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    out.Sizes.resize(kPlan);
    out.Victims.resize(kPlan);
    for (std::size_t i = 0; i < kPlan; ++i) {
      const double band = unit(rng);
      const double lo = band < 0.70 ? 16 : band < 0.95 ? 256 : 4096;
      const double hi = band < 0.70 ? 256 : band < 0.95 ? 4096 : 65536;
      out.Sizes[i] = static_cast<uint32_t>(std::exp(std::log(lo) + unit(rng) * (std::log(hi) - std::log(lo))));
      out.Victims[i] = static_cast<uint32_t>(rng() % kLive);
    }
    return out;
  }();
  return p;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

struct pool_heap {
  memory_system Pool;
  void* Alloc(std::size_t n) { return Pool.Alloc(n); }
  void Free(void* p) { Pool.Free(p); }
};

struct c_heap {
  void* Alloc(std::size_t n) { return std::malloc(n); }
  void Free(void* p) { std::free(p); }
};

// Fills the live set, then runs steps from `cursor`; the heap stays warm between calls.
template <class H>
class workload {
 public:
  workload() : Live_(kLive) {
    for (std::size_t i = 0; i < kLive; ++i) Live_[i] = Touch(Heap_.Alloc(Plan().Sizes[i]));
  }
  ~workload() {
    for (void* p : Live_) Heap_.Free(p);
  }
  void Steps(std::size_t count) {
    const plan& p = Plan();
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t k = Cursor_++ & (kPlan - 1);
      void*& slot = Live_[p.Victims[k]];
      Heap_.Free(slot);
      slot = Touch(Heap_.Alloc(p.Sizes[k]));
    }
  }

 private:
  static void* Touch(void* p) {
    if (p == nullptr) std::abort();
    *static_cast<volatile char*>(p) = 1;
    return p;
  }
  H Heap_;
  std::vector<void*> Live_;
  std::size_t Cursor_ = 0;
};

template <class H>
void BM_AllocFreePair(benchmark::State& state) {
  workload<H> w;
  w.Steps(kLive);  // past the initial fill
  for (auto _ : state) w.Steps(1);
  // Seconds per pair (printed with its prefix: ns, us).
  state.counters["per_pair"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_TEMPLATE(BM_AllocFreePair, pool_heap)->Name("pool/alloc_free_pair");
BENCHMARK_TEMPLATE(BM_AllocFreePair, c_heap)->Name("glibc/alloc_free_pair");

// Both heaps on the same steps, timed alike in batches taken in turn; the
// figures are the medians over the batches, so that a burst of load on a busy
// machine that falls on one side only does not decide them. (Batches much
// shorter would time mostly the caches refilling after the other heap's turn.)
void BM_PoolOverMalloc(benchmark::State& state) {
  constexpr std::size_t kBatch = 100000;
  workload<pool_heap> pool;
  workload<c_heap> c;
  pool.Steps(kLive);
  c.Steps(kLive);
  std::vector<double> pool_ns, c_ns, ratios;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    pool.Steps(kBatch);
    const auto t1 = std::chrono::steady_clock::now();
    c.Steps(kBatch);
    const auto t2 = std::chrono::steady_clock::now();
    pool_ns.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / kBatch);
    c_ns.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count() / kBatch);
    ratios.push_back(pool_ns.back() / c_ns.back());
  }
  state.counters["pool_ns_per_pair"] = Median(pool_ns);
  state.counters["glibc_ns_per_pair"] = Median(c_ns);
  state.counters["pool_over_glibc"] = Median(ratios);
}
BENCHMARK(BM_PoolOverMalloc)->Name("pool_vs_glibc/ratio")->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
