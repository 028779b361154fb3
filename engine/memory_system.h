#pragma once
// The program's allocator: it stands behind the global operator new/delete and
// cuts large regions from the system into blocks.
//
// A region is a run of blocks that fills it exactly. Every block starts with a
// 32-byte header; the payload follows it, so every pointer handed out is 32-byte
// aligned and payload sizes are multiples of 32. Allocation is first fit over
// each region's free list, newest region first; freeing merges a block with its
// free neighbours and gives a region that became wholly free back at once.
// Descriptors live outside the regions (C heap). One lock guards everything:
// libraries may allocate from their own threads.
//
// The free list's order decides which block a request gets (freed blocks go to
// the front, a split block's rest takes its place). Each region also indexes its
// free blocks in that order (see heap), so that the first one that fits is found
// in a few steps instead of by walking the list: the index chooses exactly the
// block the walk would. It lives in the block headers and in memory the
// allocator maps for each region itself, so it never allocates.
//
// The allocator object needs no constructor code (constant-initialised, regions
// are made on demand), so it works before any static constructor runs. The
// global one is never torn down: exit-time destructors may still free into it.
// With ZARVO_SYSTEM_HEAP (sanitizer and fuzz builds) the allocator on the system's
// pages (the global one) uses the C heap (malloc alignment, exact sizes), so
// that the sanitizer sees every block; one given pages of its own (tests) still
// cuts them into blocks, so that the pools run under the sanitizers too.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/containers.h"

// Where regions come from: zero-filled, page-aligned memory.
struct page_source {
  void* (*Map)(std::size_t bytes);  // null when the system refuses
  void (*Unmap)(void* base, std::size_t bytes);
};
// mmap (asking for large pages) and munmap.
extern const page_source g_system_pages;

// The 32-byte header in front of every block. Links are offsets of a block's
// payload from its region's base (header offset + 32), so 0 means none and a
// fresh region's single header is all zero.
struct block_header {
  uint32_t Below;     // the block just below in address order
  uint32_t Above;     // the block just above; none for the last
  uint32_t ListPrev;  // previous block of the free or allocated list
  uint32_t ListNext;  // next block of that list
  int32_t State;      // 0 free, -1 allocated
  // Which neighbours are free (a free block never has a free neighbour), so
  // that a free reads a neighbour's header only to merge with it.
  uint8_t LowerFree;  // 1 when the block just below is free
  uint8_t UpperFree;  // 1 when the block just above is free
  uint8_t Index;      // where a free block stands in the free index (heap::kAtFront ...)
  uint8_t Spare;
  uint32_t Position;  // a placed free block's position in the free index
  uint32_t Reserved;
};
static_assert(sizeof(block_header) == 32, "block headers are 32 bytes");

// The free index of a region follows the free list's order. Its first blocks
// (the last ones freed, which most requests take again at once) are looked at
// one by one. Every block with a payload behind them has a position, kept in its
// header: positions count up as blocks move back out of the front, so the
// list's order behind the front is that of falling positions (a split block's
// rest takes over the block's position). A max tree over the positions, 16
// entries to a node, finds the highest one with enough payload, which is the
// first block of the list that fits. Its leaves hold the payloads; a position
// given up keeps its leaf until a search comes upon it (a bit per position tells
// which are in use), so that freeing a block touches nothing of the index but
// its neighbours' headers and that bit. When the positions run out they are
// renumbered in order. Blocks with an empty payload stay outside: they fit only
// empty requests, and those always take the list's first block. The tree lies
// in memory the allocator maps for the region.

// The descriptor of one region.
struct heap {
  // Header `Index` values: where a free block stands in the free index.
  static constexpr uint8_t kAtFront = 0;  // among the free list's first blocks
  static constexpr uint8_t kPlaced = 1;   // behind them, with a position
  static constexpr uint8_t kOutside = 2;  // behind them, with an empty payload
  // The most blocks at the front of the free list.
  static constexpr uint32_t kFrontBlocks = 8;
  // Entries of a max tree node, and the most levels a tree can have.
  static constexpr uint32_t kFanOut = 16;
  static constexpr uint32_t kMostLevels = 8;

  unsigned char* Base;               // the region's first byte
  block_header* FreeList;            // the first free block; null when none is free
  block_header* UsedList;            // the newest allocated block
  uint32_t Size;                     // bytes in the region
  uint32_t FreeBytes;                // sum of the free blocks' payloads
  uint32_t BlockCount;               // blocks, free and allocated
  heap* Next;                        // the next (older) region
  heap* Prev;                        // the previous (newer) region
  uint32_t FrontCount;               // free blocks at the list's front
  uint32_t FrontLast;                // the last of them (a link)
  uint32_t* AtPosition;              // the link of the block at each position in use
  uint64_t* InUse;                   // a bit for each position
  uint32_t* Largest;                 // the max tree's levels, leaves first
  uint32_t LevelStart[kMostLevels];  // where each level begins in `Largest`
  uint32_t LevelSize[kMostLevels];   // its entries
  uint32_t Levels;                   // levels of the tree (the last has one entry)
  void* IndexMemory;                 // the mapping that holds the index
  std::size_t IndexBytes;
  uint32_t Widest;       // the most positions that room was made for
  uint32_t Width;        // positions the tree covers now
  uint32_t Positions;    // positions handed out since the last renumbering
  uint32_t PlacedCount;  // blocks with a position

  // At least `size` bytes from this region, or null.
  void* Alloc(std::size_t size);
  // False when the pointer lies outside this region.
  bool Free(void* pointer);
  // The block after `block` in address order, null for the last.
  block_header* Above(const block_header* block) const;
  block_header* Below(const block_header* block) const;
  // Payload bytes of a block: the distance to the next block (or the region's end) minus 32.
  uint32_t Payload(const block_header* block) const;
};

class memory_system {
 public:
  // Granularity and header size of blocks, bytes.
  static constexpr std::size_t kGranule = 32;
  // The smallest region taken from the system, bytes.
  static constexpr std::size_t kRegionSize = 16u << 20;
  // Requests above this many bytes are refused (sizes are 32-bit in the headers).
  static constexpr std::size_t kLargestRequest = 0xFFFFFF00u - 2 * kGranule;

  constexpr memory_system() = default;
  // Allocators other than the global one (tests) draw regions from `pages`.
  constexpr explicit memory_system(const page_source& pages) : Pages_(&pages), OwnPages_(true) {}
  // Returns every region to the system, whatever is still allocated in them.
  ~memory_system();
  memory_system(const memory_system&) = delete;
  memory_system& operator=(const memory_system&) = delete;

  // A pointer to at least `size` bytes, 32-byte aligned (pools), or null;
  // 0 bytes give a distinct pointer. Never throws, never logs.
  void* Alloc(std::size_t size);
  // True when the pointer was null or was freed; false when no region holds it.
  bool Free(void* pointer);

  heap* Heaps = nullptr;  // the regions, newest first; null when there is none
  // Object handle slots (pointer-wide): the global allocator reserves 1000 at start-up.
  growable_array<uintptr_t, 100> object_handles;
  uint32_t handle_stamp = 1;  // stays odd; advanced by the frame loop

 private:
  void* AllocLocked(std::size_t size);
  bool FreeLocked(void* pointer);
  heap* NewRegion(std::size_t need);
  void ReleaseRegion(heap* region);

  const page_source* Pages_ = &g_system_pages;
  [[maybe_unused]] bool OwnPages_ = false;  // pages given at construction
  std::atomic<uint32_t> Lock_{0};           // 1 while a thread is inside
};

// The program's allocator. Usable from the first instruction of the program on.
extern memory_system& g_memory_system;
