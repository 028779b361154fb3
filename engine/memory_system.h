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
// free blocks in that order, so that the first one that fits is found in
// logarithmic time instead of by walking the list: the index chooses exactly the
// block the walk would. Its nodes live in the free blocks' own payloads, so the
// index never allocates.
//
// The allocator object needs no constructor code (constant-initialised, regions
// are made on demand), so it works before any static constructor runs. The
// global one is never torn down: exit-time destructors may still free into it.
// With ZARVO_SYSTEM_HEAP (sanitizer and fuzz builds) the allocator on the system's
// pages (the global one) uses the C heap (malloc alignment, exact sizes), so
// that the sanitizer sees every block; one given pages of its own (tests) still
// cuts them into blocks, so that the pools run under the sanitizers too.
#include <pthread.h>

#include <cstddef>
#include <cstdint>

#include "engine/containers.h"

// Where regions come from: zero-filled, page-aligned memory.
struct page_source {
  void* (*Map)(std::size_t bytes);  // null when the system refuses
  void (*Unmap)(void* base, std::size_t bytes);
};
// mmap and munmap.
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
  uint32_t Index;     // a free block's place in the free index: kAtFront, kOutside or its node
  uint32_t Reserved[2];
};
static_assert(sizeof(block_header) == 32, "block headers are 32 bytes");

// The free index of a region follows the free list's order. Its first blocks
// (the last ones freed, which most requests take again at once) are looked at
// one by one; behind them every block with a payload has a node in a treap whose
// in-order sequence is the rest of the list, parents' priorities being at least
// their children's and each node knowing the largest payload below it. Blocks
// with an empty payload stay outside: they fit only empty requests, and those
// always take the list's first block. The nodes lie together in memory of their
// own (so that a search touches few cache lines), numbered from 1; 0 is none.
struct free_node {
  uint32_t Left;          // the subtree of blocks nearer the free list's front
  uint32_t Right;         // the subtree of blocks further back
  uint32_t Parent;        // 0 for the root
  uint32_t LeftLargest;   // the largest payload in the left subtree (0 when none), bytes
  uint32_t RightLargest;  // the same for the right subtree
  uint32_t Payload;       // the block's payload, bytes
  uint32_t Priority;      // random heap order that keeps the tree balanced
  uint32_t Block;         // the block's link
};

// The descriptor of one region.
struct heap {
  // Header `Index` values besides node numbers.
  static constexpr uint32_t kAtFront = 0;  // among the free list's first blocks
  static constexpr uint32_t kOutside = 0xFFFFFFFFu;
  // The most blocks at the front of the free list that have no node.
  static constexpr uint32_t kFrontBlocks = 8;

  unsigned char* Base;     // the region's first byte
  block_header* FreeList;  // the first free block; null when none is free
  block_header* UsedList;  // the newest allocated block
  uint32_t Size;           // bytes in the region
  uint32_t FreeBytes;      // sum of the free blocks' payloads
  uint32_t BlockCount;     // blocks, free and allocated
  heap* Next;              // the next (older) region
  heap* Prev;              // the previous (newer) region
  uint32_t FrontCount;     // free blocks at the list's front, without a node
  uint32_t FrontLast;      // the last of them (a link)
  free_node* Nodes;        // room for a node per 64 bytes of the region, [0] unused
  std::size_t NodeBytes;   // the size of that room
  uint32_t NodesUsed;      // the highest node number handed out
  uint32_t NodesFree;      // a node given back (its Left chains the others); 0 when none
  uint32_t Root;           // the tree's root
  uint32_t RootLargest;    // the largest payload in the tree; 0 when it is empty
  uint32_t First;          // its first node in order (the leftmost)
  uint32_t Draws;          // priorities drawn so far (they are a hash of this count)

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
  pthread_mutex_t Lock_ = PTHREAD_MUTEX_INITIALIZER;
};

// The program's allocator. Usable from the first instruction of the program on.
extern memory_system& g_memory_system;
