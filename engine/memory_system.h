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
// The allocator object needs no constructor code (constant-initialised, regions
// are made on demand), so it works before any static constructor runs. The
// global one is never torn down: exit-time destructors may still free into it.
// With ZARVO_SYSTEM_HEAP (sanitizer and fuzz builds) Alloc and Free use the C heap
// (malloc alignment, exact sizes), so that the sanitizer sees every block.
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
  uint32_t Reserved[3];
};
static_assert(sizeof(block_header) == 32, "block headers are 32 bytes");

// The descriptor of one region.
struct heap {
  unsigned char* Base;     // the region's first byte
  block_header* FreeList;  // the first free block; null when none is free
  block_header* UsedList;  // the newest allocated block
  uint32_t Size;           // bytes in the region
  uint32_t FreeBytes;      // sum of the free blocks' payloads
  uint32_t BlockCount;     // blocks, free and allocated
  heap* Next;              // the next (older) region
  heap* Prev;              // the previous (newer) region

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
  constexpr explicit memory_system(const page_source& pages) : Pages_(&pages) {}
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
  [[maybe_unused]] pthread_mutex_t Lock_ = PTHREAD_MUTEX_INITIALIZER;  // unused over the C heap
};

// The program's allocator. Usable from the first instruction of the program on.
extern memory_system& g_memory_system;
