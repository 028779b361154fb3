/*
 * Tests the pool allocator twice: first as a local memory_system on logged pages, then through the
 * program's own operators new and delete. A pool keeps a list of regions, newest first, each cut
 * into blocks with a header before the payload. Requests split free blocks, frees join them again,
 * and a region whose blocks are all free is unmapped. The local tests compare block counts, free
 * bytes and the page log; the global ones compare a snapshot taken before with one taken after,
 * since other code allocates there too.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <thread>
#include <vector>

#include "engine/memory_system.h"
#include "memory_checks.h"

namespace {

using namespace memory_checks;

// The header stands directly before the payload, so stepping back kHeader bytes reaches it. This
// holds only for pointers exactly as Alloc returned them.
const block_header* HeaderOf(const void* p) {
  return reinterpret_cast<const block_header*>(static_cast<const unsigned char*>(p) - kHeader);
}

class Pool : public ::testing::Test {
 protected:
  // The allocator under test has pages of its own: it cuts them into blocks in
  // the sanitizer builds as well.
  void SetUp() override { g_pages = page_log{}; }
  void TearDown() override {
    // Whatever a test leaves allocated still has to form regions in order. A test that freed
    // everything has none left to check.
    for (const heap* h = Pool_.Heaps; h != nullptr; h = h->Next) CheckRegion(*h);
  }
  // Payload of the block behind an allocated pointer.
  uint32_t Payload(const void* p) const { return Pool_.Heaps->Payload(HeaderOf(p)); }

  memory_system Pool_{k_test_pages};
};

TEST_F(Pool, PayloadsAreRoundedToThirtyTwo) {
  struct payload_case {
    std::size_t request;
    uint32_t payload;
  };
  // Sizes go up to the next multiple of 32, so 33 takes 64 and 1000 takes 1024. A multiple stays
  // as it is, and zero is not raised to 32.
  const payload_case cases[] = {{0, 0}, {1, 32}, {31, 32}, {32, 32}, {33, 64}, {64, 64}, {1000, 1024}};
  void* keep = Pool_.Alloc(8);  // keeps the region alive between cases
  for (const payload_case& c : cases) {
    void* p = Pool_.Alloc(c.request);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Payload(p), c.payload) << c.request;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u);
    EXPECT_TRUE(Pool_.Free(p));
  }
  Pool_.Free(keep);
}

TEST_F(Pool, ZeroByteRequestsAreDistinct) {
  void* a = Pool_.Alloc(0);
  void* b = Pool_.Alloc(0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // With a payload of zero the header alone keeps the two addresses apart.
  EXPECT_NE(a, b);
  Pool_.Free(a);
  Pool_.Free(b);
}

TEST_F(Pool, FirstRegionIsSixteenMebibytes) {
  void* p = Pool_.Alloc(100);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(g_pages.Maps, 1);
  EXPECT_EQ(Pool_.Heaps->Size, 16u << 20);
  // Free blocks count too: one is the request, the other the rest of the region.
  EXPECT_EQ(Pool_.Heaps->BlockCount, 2u);
  // The request of 100 takes 128, and both blocks, used and free, pay for a header.
  EXPECT_EQ(Pool_.Heaps->FreeBytes, (16u << 20) - 128 - 2 * kHeader);
  EXPECT_EQ(static_cast<void*>(Pool_.Heaps->Base + kHeader), p) << "the first block starts the region";
  CheckRegion(*Pool_.Heaps);
  Pool_.Free(p);
}

TEST_F(Pool, SplitsOnlyWhenTheSurplusHoldsAHeaderAndAGranule) {
  // Carve a free hole of a given payload between two live blocks, then ask for 32.
  struct split_case {
    std::size_t hole;
    uint32_t payload_taken;
    bool split;
  };
  // A hole of 96 leaves 64 after the request, room for a header and 32 bytes more, so it is split.
  // A hole of 64 leaves only 32, so the caller gets all 64.
  const split_case cases[] = {{96, 32, true}, {64, 64, false}, {32, 32, false}, {128, 32, true}};
  for (const split_case& c : cases) {
    // The live blocks on both sides keep the freed hole from joining its neighbours, so its size
    // stays the one in the table.
    void* low = Pool_.Alloc(32);
    void* hole = Pool_.Alloc(c.hole);
    void* high = Pool_.Alloc(32);
    Pool_.Free(hole);  // the hole goes to the front of the free list
    const uint32_t blocks = Pool_.Heaps->BlockCount;
    void* p = Pool_.Alloc(32);
    EXPECT_EQ(p, hole) << "first fit takes the most recently freed block";
    EXPECT_EQ(Payload(p), c.payload_taken) << c.hole;
    EXPECT_EQ(Pool_.Heaps->BlockCount, c.split ? blocks + 1 : blocks) << c.hole;
    if (c.split) {
      // The rest took the block's place at the front of the free list.
      EXPECT_EQ(static_cast<const void*>(Pool_.Heaps->FreeList),
                static_cast<const void*>(static_cast<unsigned char*>(p) + 32));
      EXPECT_EQ(Pool_.Heaps->Payload(Pool_.Heaps->FreeList), c.hole - 32 - kHeader);
    }
    CheckRegion(*Pool_.Heaps);
    Pool_.Free(p);
    Pool_.Free(low);
    // This last free empties the region, which goes back, so the next case starts on a fresh one.
    Pool_.Free(high);
  }
}

TEST_F(Pool, FreeMergesBothNeighbours) {
  // The outer blocks stay live, so the merge cannot run past a or c. Without keep_high, c would
  // join the free rest of the region.
  void* keep_low = Pool_.Alloc(32);
  void* a = Pool_.Alloc(64);
  void* b = Pool_.Alloc(64);
  void* c = Pool_.Alloc(64);
  void* keep_high = Pool_.Alloc(32);
  Pool_.Free(a);
  Pool_.Free(c);
  // At this point a and c are two separate free blocks with b between them.
  const uint32_t blocks = Pool_.Heaps->BlockCount;
  const uint32_t free_bytes = Pool_.Heaps->FreeBytes;
  Pool_.Free(b);
  EXPECT_EQ(Pool_.Heaps->BlockCount, blocks - 2);
  // Besides its own 64 bytes, freeing b gains the two headers in the middle, which turn into
  // payload when three blocks become one.
  EXPECT_EQ(Pool_.Heaps->FreeBytes, free_bytes + 64 + 2 * kHeader);
  // One free block spans all three, at the front of the free list.
  EXPECT_EQ(static_cast<const void*>(Pool_.Heaps->FreeList), static_cast<const void*>(HeaderOf(a)));
  EXPECT_EQ(Pool_.Heaps->Payload(Pool_.Heaps->FreeList), 3 * 64 + 2 * kHeader);
  EXPECT_EQ(Pool_.Alloc(3 * 64 + 2 * kHeader), a) << "the merged block serves a request of its whole size";
  CheckRegion(*Pool_.Heaps);
  Pool_.Free(a);
  Pool_.Free(keep_low);
  Pool_.Free(keep_high);
}

TEST_F(Pool, EmptyRegionGoesBackAtOnce) {
  void* p = Pool_.Alloc(10);
  ASSERT_EQ(RegionCount(Pool_), 1);
  EXPECT_TRUE(Pool_.Free(p));
  // No empty region is held in reserve, so the next request has to map pages again.
  EXPECT_EQ(Pool_.Heaps, nullptr);
  EXPECT_EQ(g_pages.Unmaps, 1);
  void* q = Pool_.Alloc(10);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(g_pages.Maps, 2);
  EXPECT_EQ(g_pages.LastMapped, 16u << 20);
  Pool_.Free(q);
}

TEST_F(Pool, BigRequestGetsARegionOfItsOwn) {
  void* small = Pool_.Alloc(64);
  // 20 MiB does not fit a standard region of 16 MiB.
  const std::size_t big = 20u << 20;
  void* p = Pool_.Alloc(big);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(RegionCount(Pool_), 2);
  EXPECT_EQ(Pool_.Heaps->Size, big + kHeader) << "just large enough: the request plus one header";
  EXPECT_EQ(g_pages.LastMapped, big + kHeader);
  std::memset(p, 0xAB, big);  // all of it is usable
  CheckRegion(*Pool_.Heaps);
  EXPECT_TRUE(Pool_.Free(p));
  EXPECT_EQ(RegionCount(Pool_), 1);
  EXPECT_EQ(g_pages.Unmaps, 1);
  // A region that cannot hold a request is skipped, never grown.
  void* q = Pool_.Alloc((16u << 20) - 64);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(RegionCount(Pool_), 2);
  Pool_.Free(q);
  Pool_.Free(small);
}

TEST_F(Pool, NewestRegionIsSearchedFirst) {
  void* fill = Pool_.Alloc((16u << 20) - 2 * kHeader - 64);  // leaves 32 bytes free
  void* second = Pool_.Alloc(1000);                          // does not fit: a new region
  ASSERT_EQ(RegionCount(Pool_), 2);
  void* tiny = Pool_.Alloc(16);
  // The older region could serve these 16 bytes as well, so the address shows which was tried
  // first. The request of 1000 takes 1024, and the next block's header follows it.
  EXPECT_EQ(tiny, static_cast<unsigned char*>(second) + 1024 + kHeader) << "served by the newest region";
  Pool_.Free(tiny);
  Pool_.Free(second);
  Pool_.Free(fill);
  EXPECT_EQ(RegionCount(Pool_), 0);
}

TEST_F(Pool, FreeingNullForeignOrTwiceChangesNothing) {
  EXPECT_TRUE(Pool_.Free(nullptr));
  int local = 0;
  // No region exists yet, so the search has to cope with an empty list too.
  EXPECT_FALSE(Pool_.Free(&local));
  void* keep = Pool_.Alloc(32);
  void* p = Pool_.Alloc(64);
  Pool_.Free(p);
  const uint32_t free_bytes = Pool_.Heaps->FreeBytes;
  EXPECT_FALSE(Pool_.Free(p)) << "a second free is refused";
  // The address lies inside a region, so a range check alone would accept it.
  EXPECT_FALSE(Pool_.Free(static_cast<unsigned char*>(keep) + 8)) << "not a block start";
  // Neither refused call may count bytes as free a second time.
  EXPECT_EQ(Pool_.Heaps->FreeBytes, free_bytes);
  Pool_.Free(keep);
}

TEST_F(Pool, FailuresGiveNull) {
  EXPECT_EQ(Pool_.Alloc(SIZE_MAX), nullptr);
  // Adding 31 to SIZE_MAX - 16 wraps to 14, which would round down to 0 and hand out an empty
  // block for a huge request.
  EXPECT_EQ(Pool_.Alloc(SIZE_MAX - 16), nullptr) << "rounding must not wrap";
  // 8 GiB is beyond what the 32-bit payload sizes can express.
  EXPECT_EQ(Pool_.Alloc(std::size_t{1} << 33), nullptr);
  g_pages.Refuse = true;
  EXPECT_EQ(Pool_.Alloc(100), nullptr);
  // A refused mapping must leave no half-made region on the list, and the pool has to work again
  // as soon as pages can be had.
  EXPECT_EQ(Pool_.Heaps, nullptr);
  g_pages.Refuse = false;
  EXPECT_NE(Pool_.Alloc(100), nullptr);
}

TEST_F(Pool, DestructorReturnsEveryRegion) {
  {
    memory_system local(k_test_pages);
    // Neither block is freed: the destructor gives the pages back whether or not blocks are still
    // in use.
    local.Alloc(100);
    local.Alloc(20u << 20);
    EXPECT_EQ(g_pages.Maps, 2);
  }
  EXPECT_EQ(g_pages.Unmaps, 2);
}

TEST_F(Pool, RandomTrafficKeepsEveryInvariant) {
  struct live_block {
    unsigned char* P;
    std::size_t Size;
    unsigned char Tag;
  };
  // The fixed seed repeats the same traffic on every run, so a failure can be reproduced.
  std::mt19937 rng(12345);
  std::vector<live_block> live;
  auto intact = [](const live_block& b) {
    for (std::size_t i = 0; i < b.Size; ++i) {
      if (b.P[i] != b.Tag) return false;
    }
    return true;
  };
  for (int step = 0; step < 40000; ++step) {
    // Allocating slightly more often than freeing lets the pool fill up; at 3000 live blocks only
    // frees follow until the count drops.
    const bool alloc = live.empty() || (live.size() < 3000 && rng() % 100 < 55);
    if (alloc) {
      const int shift = static_cast<int>(rng() % 17);
      // Picking the power of two first favours small sizes while still reaching 65536. A shift of
      // 4, for example, gives 0 to 16 bytes.
      const std::size_t size = rng() % ((std::size_t{1} << shift) + 1);
      auto* p = static_cast<unsigned char*>(Pool_.Alloc(size));
      ASSERT_NE(p, nullptr);
      ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u);
      // The low byte of the step marks the block, so a write from another block nearly always
      // shows as a wrong byte.
      const auto tag = static_cast<unsigned char>(step);
      std::memset(p, tag, size);
      live.push_back({p, size, tag});
    } else {
      const std::size_t i = rng() % live.size();
      ASSERT_TRUE(intact(live[i])) << "a block was overwritten by the allocator or a neighbour";
      ASSERT_TRUE(Pool_.Free(live[i].P));
      // Order does not matter here, so the last entry fills the gap.
      live[i] = live.back();
      live.pop_back();
    }
    if (step % 5000 == 0) {
      for (const heap* h = Pool_.Heaps; h != nullptr; h = h->Next) CheckRegion(*h);
    }
  }
  // Blocks never overlap: sort the live ones and compare neighbours.
  std::sort(live.begin(), live.end(), [](const live_block& a, const live_block& b) { return a.P < b.P; });
  for (std::size_t i = 1; i < live.size(); ++i) ASSERT_LE(live[i - 1].P + live[i - 1].Size, live[i].P);
  for (const live_block& b : live) {
    ASSERT_TRUE(intact(b));
    Pool_.Free(b.P);
  }
  // Regions vanish only if every free block was joined again, so this also proves the merging
  // complete.
  EXPECT_EQ(Pool_.Heaps, nullptr) << "every region went back";
  EXPECT_EQ(g_pages.Maps, g_pages.Unmaps);
}

// ---- the program's operators

// Free bytes and regions of the program's allocator, to see that a block came back.
struct global_state {
  uint64_t FreeBytes = 0;
  int Regions = 0;
  bool operator==(const global_state& o) const { return FreeBytes == o.FreeBytes && Regions == o.Regions; }
};

// Allocates nothing itself, so taking a snapshot does not change it. It walks the list without a
// lock of its own, so no other thread may be allocating meanwhile.
global_state GlobalState() {
  global_state s;
  for (const heap* h = g_memory_system.Heaps; h != nullptr; h = h->Next) {
    s.FreeBytes += h->FreeBytes;
    ++s.Regions;
  }
  return s;
}

bool InGlobalRegion(const void* p) {
  for (const heap* h = g_memory_system.Heaps; h != nullptr; h = h->Next) {
    // The end is exclusive: Base + Size already lies outside the region.
    if (p >= h->Base && p < h->Base + h->Size) return true;
  }
  return false;
}

// Where the C heap serves the program, Pools_ is false. Tests about regions are then skipped,
// while those about alignment, null results and threads still run without the region checks.
class GlobalNew : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(ZARVO_SYSTEM_HEAP)
    Pools_ = false;
#endif
  }
  bool Pools_ = true;
};

TEST_F(GlobalNew, EveryFormIsServedByThePools) {
  if (!Pools_) GTEST_SKIP() << "the C heap serves this build";
  // Taken before the first allocation, so that it can be compared once all four blocks are back.
  const global_state before = GlobalState();
  int* one = new int(5);
  char* many = new char[100];
  int* quiet = new (std::nothrow) int(6);
  char* quiet_many = new (std::nothrow) char[3];
  for (const void* p : {static_cast<const void*>(one), static_cast<const void*>(many), static_cast<const void*>(quiet),
                        static_cast<const void*>(quiet_many)}) {
    EXPECT_TRUE(InGlobalRegion(p));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u);
  }
  delete one;
  delete[] many;
  ::operator delete(quiet, std::nothrow);
#if defined(__cpp_sized_deallocation)
  ::operator delete[](quiet_many, sizeof(char) * 3);
#else
  ::operator delete[](quiet_many);
#endif
  EXPECT_EQ(GlobalState(), before) << "every block went back";
}

TEST_F(GlobalNew, BigArrayGetsARegionThatGoesBack) {
  if (!Pools_) GTEST_SKIP() << "the C heap serves this build";
  const global_state before = GlobalState();
  const std::size_t size = 24u << 20;
  char* big = new char[size];
  // The pointer escapes, so that no optimiser folds the pair of calls away.
  asm volatile("" : : "g"(big) : "memory");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(GlobalState().Regions, before.Regions + 1);
  // The new region goes to the head of the list, and its size is the request plus one header.
  EXPECT_EQ(g_memory_system.Heaps->Size, size + kHeader);
  big[0] = big[size - 1] = 1;
  delete[] big;
  EXPECT_EQ(GlobalState(), before) << "the region went back to the system";
}

TEST_F(GlobalNew, AlignedFormsHonourTheAlignment) {
  const global_state before = GlobalState();
  const std::size_t alignments[] = {16, 32, 64, 128, 256, 4096, 65536};
  for (std::size_t align : alignments) {
    // For each alignment the sizes sit at the edges: nothing, one byte, one below, exactly the
    // alignment, and several times it plus an odd rest. For 16 the last is 53.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, align - 1, align, 3 * align + 5}) {
      void* p = ::operator new(size, std::align_val_t(align));
      void* q = ::operator new[](size, std::align_val_t(align), std::nothrow);
      ASSERT_NE(p, nullptr);
      ASSERT_NE(q, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u) << align;
      EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % align, 0u) << align;
      // Every requested byte is written, so an aligned block that came out too short would spill
      // into what follows it.
      std::memset(p, 0x5A, size);
      std::memset(q, 0xA5, size);
#if defined(__cpp_sized_deallocation)
      ::operator delete(p, size, std::align_val_t(align));
#else
      ::operator delete(p, std::align_val_t(align));
#endif
      ::operator delete[](q, std::align_val_t(align), std::nothrow);
    }
  }
  // Its alignment exceeds the default one, so plain new and delete expressions choose the aligned
  // operators by themselves.
  struct alignas(128) wide {
    char Bytes[200];
  };
  wide* w = new wide;
  wide* ws = new wide[3];
  EXPECT_EQ(reinterpret_cast<uintptr_t>(w) % 128, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(ws) % 128, 0u);
  delete w;
  delete[] ws;
  if (Pools_) {
    // An aligned pointer may lie past the start of its block; the delete must still find and
    // return the whole block.
    EXPECT_EQ(GlobalState(), before) << "aligned blocks went back whole";
  }
}

TEST_F(GlobalNew, FailureGivesNull) {
  // Sizes the compiler cannot see, so that it does not reject the calls itself.
  volatile std::size_t most = SIZE_MAX;
  const std::size_t huge = most;
  EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);
  EXPECT_EQ(::operator new[](huge - 64, std::nothrow), nullptr);
  EXPECT_EQ(::operator new(huge / 2, std::align_val_t(64), std::nothrow), nullptr);
  EXPECT_EQ(::operator new(huge - 100, std::align_val_t(4096), std::nothrow), nullptr)
      << "the size plus the alignment wraps";
#if defined(__GNUC__) && !defined(__clang__)
  // The throwing forms return null as well (new-expressions check it: -fcheck-new).
  EXPECT_EQ(::operator new(huge >> 24), nullptr);
  EXPECT_EQ(::operator new[](huge - 100, std::align_val_t(4096)), nullptr);
#endif
  // Eight bytes times huge / 16 stays just under half of SIZE_MAX, so the array size does not
  // overflow and the null comes from the allocation.
  EXPECT_EQ(new (std::nothrow) uint64_t[huge / 16], nullptr);
  ::operator delete(nullptr);
  ::operator delete[](nullptr, std::align_val_t(128));
}

TEST_F(GlobalNew, ThreadsShareTheAllocatorSafely) {
  // Each thread works on its own blocks and fills them with its seed. A block handed to two
  // threads at once would then show the other's number. The vector grows through the same
  // operators and adds to the traffic.
  auto traffic = [](unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::pair<unsigned char*, std::size_t>> live;
    for (int i = 0; i < 20000; ++i) {
      if (live.size() < 200 && rng() % 2 == 0) {
        // At least one byte, because the check below reads the first and the last.
        const std::size_t size = 1 + rng() % 2000;
        auto* p = new unsigned char[size];
        std::memset(p, static_cast<int>(seed), size);
        live.emplace_back(p, size);
      } else if (!live.empty()) {
        const std::size_t k = rng() % live.size();
        auto [p, size] = live[k];
        // Only both ends are looked at, where an overlap with a neighbour would show first.
        // Aborting stops the run on the spot, before damaged blocks are freed.
        if (p[0] != static_cast<unsigned char>(seed) || p[size - 1] != static_cast<unsigned char>(seed)) std::abort();
        delete[] p;
        live[k] = live.back();
        live.pop_back();
      }
    }
    for (auto& [p, size] : live) delete[] p;
  };
  std::vector<std::thread> threads;
  for (unsigned t = 1; t <= 4; ++t) threads.emplace_back(traffic, t);
  // All threads must have ended before the regions are walked below.
  for (std::thread& t : threads) t.join();
  if (Pools_) {
    for (const heap* h = g_memory_system.Heaps; h != nullptr; h = h->Next) CheckRegion(*h);
  }
}

TEST_F(GlobalNew, AllocatorStartsWithTheHandleTable) {
  // The handle table exists without any call from this test and has room for at least 1000
  // entries.
  EXPECT_GE(g_memory_system.object_handles.Capacity(), 1000u);
  // The stamp has to be odd from the start.
  EXPECT_EQ(g_memory_system.handle_stamp % 2, 1u);
  if (Pools_) {
    // The table's own storage comes out of the pools it belongs to.
    EXPECT_TRUE(InGlobalRegion(g_memory_system.object_handles.Begin()));
  }
}

}  // namespace
