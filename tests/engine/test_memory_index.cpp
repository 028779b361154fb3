// The pool allocator finds the first block that fits through its free index.
// These tests hold it to the plain walk over each region's free list, kept here
// as the reference: the same requests must get the same blocks, and the same
// regions must come from the system and go back to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <list>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/memory_system.h"
#include "memory_checks.h"

namespace {

using namespace memory_checks;

constexpr uint32_t kGranule = memory_system::kGranule;

// The allocator as the walk does it, on plain containers. A block is named by
// the number of its region (counted in the order regions were made) and its
// payload's offset from the region's start.
class walk_allocator {
 public:
  struct place {
    int Region = -1;  // -1: the request failed
    uint32_t Offset = 0;
    bool operator==(const place& o) const { return Region == o.Region && Offset == o.Offset; }
  };

  place Alloc(std::size_t size) {
    if (size > memory_system::kLargestRequest) return {};
    const uint32_t need = static_cast<uint32_t>((size + kGranule - 1) / kGranule * kGranule);
    for (region& r : Regions_) {
      if (const auto offset = r.Alloc(need)) return {r.Number, *offset};
    }
    const std::size_t bytes = std::max<std::size_t>(memory_system::kRegionSize, need + kGranule);
    Regions_.emplace_front(NextNumber_++, static_cast<uint32_t>(bytes));
    Events.push_back("map " + std::to_string(bytes));
    return {Regions_.front().Number, *Regions_.front().Alloc(need)};
  }

  void Free(const place& p) {
    for (auto it = Regions_.begin(); it != Regions_.end(); ++it) {
      if (it->Number != p.Region) continue;
      it->Free(p.Offset);
      if (it->Blocks.size() == 1 && it->Blocks.begin()->second.Free) {
        Events.push_back("unmap " + std::to_string(it->Number));
        Regions_.erase(it);
      }
      return;
    }
    ADD_FAILURE() << "the reference frees a block of no region";
  }

  std::vector<std::string> Events;  // regions taken and given back, in order

 private:
  struct region {
    struct block {
      uint32_t Payload;
      bool Free;
      std::list<uint32_t>::iterator InList;  // its place in the free list while free
    };

    region(int number, uint32_t size) : Number(number), FreeBytes(size - kGranule) {
      FreeList.push_front(0);
      Blocks[0] = block{size - kGranule, true, FreeList.begin()};
    }

    // The payload offset of the first block of the free list that fits; split
    // when the surplus holds a header and a granule, the rest in the block's place.
    std::optional<uint32_t> Alloc(uint32_t need) {
      if (need > FreeBytes) return std::nullopt;
      for (auto it = FreeList.begin(); it != FreeList.end(); ++it) {
        block& b = Blocks[*it];
        if (b.Payload < need) continue;
        const uint32_t at = *it;
        if (b.Payload - need >= 2 * kGranule) {
          const uint32_t rest = at + kGranule + need;
          Blocks[rest] = block{b.Payload - need - kGranule, true, FreeList.insert(std::next(it), rest)};
          b.Payload = need;
          FreeBytes -= kGranule;
        }
        FreeBytes -= b.Payload;
        b.Free = false;
        FreeList.erase(it);
        return at + kGranule;
      }
      return std::nullopt;
    }

    void Free(uint32_t payload_offset) {
      auto it = Blocks.find(payload_offset - kGranule);
      ASSERT_NE(it, Blocks.end());
      it->second.Free = true;
      FreeBytes += it->second.Payload;
      if (it != Blocks.begin()) {
        auto lower = std::prev(it);
        if (lower->second.Free) {
          FreeList.erase(lower->second.InList);
          lower->second.Payload += kGranule + it->second.Payload;
          FreeBytes += kGranule;
          Blocks.erase(it);
          it = lower;
        }
      }
      if (auto upper = std::next(it); upper != Blocks.end() && upper->second.Free) {
        FreeList.erase(upper->second.InList);
        it->second.Payload += kGranule + upper->second.Payload;
        FreeBytes += kGranule;
        Blocks.erase(upper);
      }
      FreeList.push_front(it->first);
      it->second.InList = FreeList.begin();
    }

    int Number;
    uint32_t FreeBytes;
    std::map<uint32_t, block> Blocks;  // by header offset
    std::list<uint32_t> FreeList;      // header offsets, in list order
  };

  std::list<region> Regions_;  // newest first
  int NextNumber_ = 0;
};

// The allocator under test, with its blocks named as the reference names them.
class named_pool {
 public:
  named_pool() : Pool_(k_recording_pages) { s_recorder = this; }
  ~named_pool() { s_recorder = nullptr; }

  walk_allocator::place Alloc(std::size_t size, void** pointer) {
    *pointer = Pool_.Alloc(size);
    return Name(*pointer);
  }
  bool Free(void* pointer) { return Pool_.Free(pointer); }
  const memory_system& Pool() const { return Pool_; }

  std::vector<std::string> Events;

 private:
  walk_allocator::place Name(const void* p) const {
    if (p == nullptr) return {};
    for (const heap* h = Pool_.Heaps; h != nullptr; h = h->Next) {
      if (p < h->Base || p >= h->Base + h->Size) continue;
      const int number = Number(h->Base);
      if (number >= 0) return {number, static_cast<uint32_t>(static_cast<const unsigned char*>(p) - h->Base)};
    }
    ADD_FAILURE() << "a pointer outside every region";
    return {};
  }

  static void* Map(std::size_t bytes) {
    void* base = g_system_pages.Map(bytes);
    s_recorder->Bases_.push_back(base);
    s_recorder->Events.push_back("map " + std::to_string(bytes));
    return base;
  }
  // A region's number; the system may hand out a given back region's address again.
  int Number(const void* base) const {
    for (std::size_t i = Bases_.size(); i-- > 0;) {
      if (Bases_[i] == base) return static_cast<int>(i);
    }
    return -1;
  }

  static void Unmap(void* base, std::size_t bytes) {
    s_recorder->Events.push_back("unmap " + std::to_string(s_recorder->Number(base)));
    g_system_pages.Unmap(base, bytes);
  }

  static inline named_pool* s_recorder = nullptr;
  static inline const page_source k_recording_pages = {Map, Unmap};
  std::vector<const void*> Bases_;  // by region number
  memory_system Pool_;
};

struct traffic {
  int Steps;
  unsigned Seed;
  std::size_t MostLive;  // live blocks at most
  int LargeEvery;        // one request in this many is past a region
  int DrainEvery;        // every this many steps everything is freed (0: never)
  const char* What;
};

void PrintTo(const traffic& t, std::ostream* out) { *out << t.What; }

// The allocator under test has pages of its own, so that its pools run in the
// sanitizer builds as well.
class PoolIndex : public ::testing::TestWithParam<traffic> {};

// Sizes from 1 B to 64 KiB, log-uniform, some empty ones, and now and then one
// past a whole region.
std::size_t DrawSize(std::mt19937& rng, int large_every) {
  if (large_every > 0 && rng() % large_every == 0) return memory_system::kRegionSize + rng() % (4u << 20);
  if (rng() % 50 == 0) return 0;
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  return static_cast<std::size_t>(std::exp(unit(rng) * std::log(65536.0)));
}

TEST_P(PoolIndex, ChoosesTheBlocksTheWalkChooses) {
  const traffic& t = GetParam();
  walk_allocator reference;
  named_pool pool;
  struct live_block {
    void* Pointer;
    walk_allocator::place Place;
  };
  std::vector<live_block> live;
  std::mt19937 rng(t.Seed);
  auto free_at = [&](std::size_t i) {
    ASSERT_TRUE(pool.Free(live[i].Pointer));
    reference.Free(live[i].Place);
    live[i] = live.back();
    live.pop_back();
  };
  for (int step = 0; step < t.Steps; ++step) {
    if (t.DrainEvery > 0 && step % t.DrainEvery == t.DrainEvery - 1) {
      while (!live.empty()) free_at(rng() % live.size());
      ASSERT_EQ(pool.Pool().Heaps, nullptr) << "every region went back at step " << step;
    }
    const bool alloc = live.empty() || (live.size() < t.MostLive && rng() % 100 < 55);
    if (alloc) {
      const std::size_t size = DrawSize(rng, t.LargeEvery);
      void* p = nullptr;
      const walk_allocator::place got = pool.Alloc(size, &p);
      const walk_allocator::place want = reference.Alloc(size);
      ASSERT_TRUE(got == want) << "step " << step << ", " << size << " bytes: region " << got.Region << " offset "
                               << got.Offset << ", the walk gives region " << want.Region << " offset " << want.Offset;
      ASSERT_NE(p, nullptr);
      live.push_back({p, got});
    } else {
      free_at(rng() % live.size());
    }
    if (step % 10000 == 0) {
      for (const heap* h = pool.Pool().Heaps; h != nullptr; h = h->Next) CheckRegion(*h);
    }
  }
  for (const heap* h = pool.Pool().Heaps; h != nullptr; h = h->Next) CheckRegion(*h);
  while (!live.empty()) free_at(rng() % live.size());
  EXPECT_EQ(pool.Events, reference.Events) << "regions are taken and given back alike";
  EXPECT_EQ(pool.Pool().Heaps, nullptr);
}

const traffic k_traffic[] = {
    {100000, 20240611, 3000, 4000, 0, "Mixed"},
    {100000, 7, 400, 1500, 25000, "FewLiveManyRegions"},
    {60000, 99, 12000, 0, 0, "ManyLive"},
};

INSTANTIATE_TEST_SUITE_P(Traffic, PoolIndex, ::testing::ValuesIn(k_traffic),
                         [](const ::testing::TestParamInfo<traffic>& info) { return std::string(info.param.What); });

}  // namespace
