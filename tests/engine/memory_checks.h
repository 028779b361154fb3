#pragma once
// Test helpers for the pool allocator: pages that count what is mapped and
// unmapped (and can refuse), and checks of every invariant that links a
// region's blocks, its two lists and its free index.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/memory_system.h"

namespace memory_checks {

// Pages for a test allocator: counts what it maps and unmaps, and can refuse.
struct page_log {
  int Maps = 0;
  int Unmaps = 0;
  std::size_t LastMapped = 0;
  bool Refuse = false;
};
inline page_log g_pages;

inline void* TestMap(std::size_t bytes) {
  if (g_pages.Refuse) return nullptr;
  ++g_pages.Maps;
  g_pages.LastMapped = bytes;
  return g_system_pages.Map(bytes);
}

inline void TestUnmap(void* base, std::size_t bytes) {
  ++g_pages.Unmaps;
  g_system_pages.Unmap(base, bytes);
}

inline const page_source k_test_pages = {TestMap, TestUnmap};

constexpr std::size_t kHeader = memory_system::kGranule;

// The checks below also inspect the program's own allocator, so their lists
// must not be allocated from it while they walk it.
template <class T>
struct c_heap_allocator {
  using value_type = T;
  c_heap_allocator() = default;
  template <class U>
  c_heap_allocator(const c_heap_allocator<U>&) {}
  T* allocate(std::size_t n) {
    void* p = std::malloc(n * sizeof(T));
    if (p == nullptr) std::abort();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) { std::free(p); }
  bool operator==(const c_heap_allocator&) const { return true; }
  bool operator!=(const c_heap_allocator&) const { return false; }
};
using block_list = std::vector<const block_header*, c_heap_allocator<const block_header*>>;

inline const block_header* LinkedBlock(const heap& region, uint32_t link) {
  return link == 0 ? nullptr : reinterpret_cast<const block_header*>(region.Base + link - kHeader);
}

// Checks the free index against the free list: the first blocks of the list are
// the front; the others that have a payload are placed, at positions that fall
// along the list, and every node of the max tree is the largest of its entries.
inline void CheckIndex(const heap& region) {
  block_list list;
  for (const block_header* b = region.FreeList; b != nullptr && list.size() <= region.BlockCount;
       b = LinkedBlock(region, b->ListNext)) {
    list.push_back(b);
  }
  EXPECT_LE(region.FrontCount, heap::kFrontBlocks);
  ASSERT_LE(region.FrontCount, list.size());
  const std::size_t front = region.FrontCount;
  for (std::size_t i = 0; i < front; ++i) EXPECT_EQ(list[i]->Index, heap::kAtFront);
  if (front > 0) {
    EXPECT_EQ(LinkedBlock(region, region.FrontLast), list[front - 1]);
  }
  uint32_t placed = 0;
  uint32_t last_position = UINT32_MAX;
  for (std::size_t i = front; i < list.size(); ++i) {
    const block_header* b = list[i];
    if (region.Payload(b) == 0) {
      EXPECT_EQ(b->Index, heap::kOutside);
      continue;
    }
    EXPECT_EQ(b->Index, heap::kPlaced);
    EXPECT_LT(b->Position, last_position) << "positions fall along the list";
    ASSERT_LT(b->Position, region.Positions);
    EXPECT_EQ(LinkedBlock(region, region.AtPosition[b->Position]), b);
    EXPECT_EQ(region.Largest[b->Position], region.Payload(b)) << "the leaf holds the payload";
    EXPECT_TRUE((region.InUse[b->Position / 64] >> (b->Position % 64) & 1) != 0);
    last_position = b->Position;
    ++placed;
  }
  EXPECT_EQ(placed, region.PlacedCount);
  ASSERT_LE(region.Positions, region.Width);
  ASSERT_LE(region.Width, region.Widest);
  // Positions in use are the placed blocks' (seen above); the leaves of the
  // others are left to searches, and those never handed out are empty.
  uint32_t used = 0;
  for (uint32_t p = 0; p < region.Width; ++p) {
    const bool in_use = (region.InUse[p / 64] >> (p % 64) & 1) != 0;
    if (p >= region.Positions) {
      EXPECT_FALSE(in_use) << "position " << p << " was never handed out";
      EXPECT_EQ(region.Largest[p], 0u) << "leaf " << p;
    }
    used += in_use ? 1 : 0;
  }
  EXPECT_EQ(used, placed);
  ASSERT_GE(region.Levels, 2u);
  EXPECT_EQ(region.LevelSize[0], region.Width);
  EXPECT_EQ(region.LevelSize[region.Levels - 1], 1u);
  for (uint32_t k = 1; k < region.Levels; ++k) {
    const uint32_t* below = region.Largest + region.LevelStart[k - 1];
    const uint32_t* level = region.Largest + region.LevelStart[k];
    for (uint32_t i = 0; i < region.LevelSize[k]; ++i) {
      uint32_t largest = 0;
      for (uint32_t j = i * heap::kFanOut; j < (i + 1) * heap::kFanOut; ++j) {
        if (j < region.LevelSize[k - 1]) {
          largest = std::max(largest, below[j]);
        } else {
          EXPECT_EQ(below[j], 0u) << "padding stays empty";
        }
      }
      EXPECT_EQ(level[i], largest) << "level " << k << " node " << i;
    }
  }
}

// Walks a region in address order and checks every invariant that links it.
// Returns the number of blocks; records failures through gtest.
inline uint32_t CheckRegion(const heap& region) {
  uint32_t blocks = 0, free_blocks = 0, used_blocks = 0;
  uint64_t free_bytes = 0;
  const block_header* prev = nullptr;
  const block_header* b = reinterpret_cast<const block_header*>(region.Base);
  bool prev_free = false;
  while (b != nullptr) {
    ++blocks;
    EXPECT_EQ(region.Below(b), prev);
    EXPECT_EQ(b->LowerFree, prev != nullptr && prev->State == 0 ? 1u : 0u);
    EXPECT_TRUE(b->State == 0 || b->State == -1) << b->State;
    EXPECT_EQ(region.Payload(b) % kHeader, 0u);
    if (b->State == 0) {
      EXPECT_FALSE(prev_free) << "two free neighbours were not merged";
      ++free_blocks;
      free_bytes += region.Payload(b);
    } else {
      ++used_blocks;
    }
    prev_free = b->State == 0;
    prev = b;
    const block_header* next = region.Above(b);
    EXPECT_EQ(b->UpperFree, next != nullptr && next->State == 0 ? 1u : 0u);
    if (next == nullptr) {
      EXPECT_EQ(reinterpret_cast<const unsigned char*>(b) + kHeader + region.Payload(b), region.Base + region.Size);
    }
    b = next;
  }
  EXPECT_EQ(blocks, region.BlockCount);
  EXPECT_EQ(free_bytes, region.FreeBytes);
  // Both lists hold exactly the blocks of their state, linked both ways.
  auto count_list = [&](const block_header* head, int32_t state) {
    uint32_t n = 0;
    const block_header* back = nullptr;
    for (const block_header* x = head; x != nullptr && n <= blocks; ++n) {
      EXPECT_EQ(x->State, state);
      EXPECT_EQ(x->ListPrev == 0 ? nullptr : reinterpret_cast<const block_header*>(region.Base + x->ListPrev - kHeader),
                back);
      back = x;
      x = x->ListNext == 0 ? nullptr : reinterpret_cast<const block_header*>(region.Base + x->ListNext - kHeader);
    }
    return n;
  };
  EXPECT_EQ(count_list(region.FreeList, 0), free_blocks);
  EXPECT_EQ(count_list(region.UsedList, -1), used_blocks);
  CheckIndex(region);
  return blocks;
}

inline int RegionCount(const memory_system& m) {
  int n = 0;
  for (const heap* h = m.Heaps; h != nullptr; h = h->Next) ++n;
  return n;
}

}  // namespace memory_checks
