#include "engine/memory_system.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kGranule = memory_system::kGranule;
constexpr int32_t kAllocated = -1;
constexpr int32_t kFree = 0;

void* MapPages(std::size_t bytes) {
  void* const base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return base == MAP_FAILED ? nullptr : base;
}

void UnmapPages(void* base, std::size_t bytes) { munmap(base, bytes); }

// Rounds up to the granule; callers have bounded `size` first.
constexpr uint32_t RoundUp(std::size_t size) {
  return static_cast<uint32_t>((size + kGranule - 1) & ~static_cast<std::size_t>(kGranule - 1));
}

class lock_guard {
 public:
  explicit lock_guard(pthread_mutex_t& mutex) : Mutex_(mutex) { pthread_mutex_lock(&Mutex_); }
  ~lock_guard() { pthread_mutex_unlock(&Mutex_); }
  lock_guard(const lock_guard&) = delete;
  lock_guard& operator=(const lock_guard&) = delete;

 private:
  pthread_mutex_t& Mutex_;
};

// The global allocator is never destroyed: objects destroyed at exit, and
// library threads still running then, may free into it; the system takes the
// regions back with the process.
union global_allocator {
  constexpr global_allocator() : Value() {}
  ~global_allocator() {}
  memory_system Value;
};

#if defined(__clang__)
[[clang::require_constant_initialization]]
#endif
global_allocator s_global;

// Handle slots for the world's first objects, taken before the program starts.
[[maybe_unused]] const bool s_handles_reserved = s_global.Value.object_handles.Reserve(1000);

}  // namespace

const page_source g_system_pages = {MapPages, UnmapPages};
memory_system& g_memory_system = s_global.Value;

// ---- one region

block_header* heap::Above(const block_header* block) const {
  return block->Above == 0 ? nullptr : reinterpret_cast<block_header*>(Base + block->Above - kGranule);
}

block_header* heap::Below(const block_header* block) const {
  return block->Below == 0 ? nullptr : reinterpret_cast<block_header*>(Base + block->Below - kGranule);
}

uint32_t heap::Payload(const block_header* block) const {
  const uint32_t start = static_cast<uint32_t>(reinterpret_cast<const unsigned char*>(block) - Base);
  const uint32_t end = block->Above == 0 ? Size : block->Above - kGranule;
  return end - start - kGranule;
}

namespace {

// The link value that names `block` in `region`.
uint32_t LinkOf(const heap& region, const block_header* block) {
  return block == nullptr
             ? 0
             : static_cast<uint32_t>(reinterpret_cast<const unsigned char*>(block) - region.Base) + kGranule;
}

block_header* BlockAt(const heap& region, uint32_t link) {
  return link == 0 ? nullptr : reinterpret_cast<block_header*>(region.Base + link - kGranule);
}

// Free and allocated lists: `head` is the region's FreeList or UsedList.
void PushFront(heap& region, block_header*& head, block_header* block) {
  block->ListPrev = 0;
  block->ListNext = LinkOf(region, head);
  if (head != nullptr) head->ListPrev = LinkOf(region, block);
  head = block;
}

void InsertAfter(heap& region, block_header* at, block_header* block) {
  block->ListPrev = LinkOf(region, at);
  block->ListNext = at->ListNext;
  if (block_header* const next = BlockAt(region, at->ListNext)) next->ListPrev = LinkOf(region, block);
  at->ListNext = LinkOf(region, block);
}

void Unlink(heap& region, block_header*& head, block_header* block) {
  block_header* const prev = BlockAt(region, block->ListPrev);
  block_header* const next = BlockAt(region, block->ListNext);
  if (prev != nullptr) {
    prev->ListNext = block->ListNext;
  } else {
    head = next;
  }
  if (next != nullptr) next->ListPrev = block->ListPrev;
  block->ListPrev = block->ListNext = 0;
}

// `lower` absorbs the block just above it, which is free and leaves the free list.
void AbsorbAbove(heap& region, block_header* lower) {
  block_header* const upper = region.Above(lower);
  Unlink(region, region.FreeList, upper);
  lower->Above = upper->Above;
  if (block_header* const next = region.Above(upper)) next->Below = LinkOf(region, lower);
  region.BlockCount -= 1;
  region.FreeBytes += kGranule;
}

}  // namespace

void* heap::Alloc(std::size_t size) {
  const uint32_t need = RoundUp(size);
  if (need > FreeBytes) return nullptr;
  block_header* block = FreeList;
  while (block != nullptr && Payload(block) < need) block = BlockAt(*this, block->ListNext);
  if (block == nullptr) return nullptr;

  // Split when the surplus holds a header and at least one granule of payload;
  // the new block takes the old one's place in the free list.
  if (Payload(block) - need >= 2 * kGranule) {
    block_header* const rest = reinterpret_cast<block_header*>(reinterpret_cast<unsigned char*>(block) + kGranule + need);
    std::memset(rest, 0, sizeof(block_header));
    rest->Below = LinkOf(*this, block);
    rest->Above = block->Above;
    rest->State = kFree;
    if (block_header* const next = Above(block)) next->Below = LinkOf(*this, rest);
    block->Above = LinkOf(*this, rest);
    InsertAfter(*this, block, rest);
    FreeBytes -= kGranule;
    BlockCount += 1;
  }

  block->State = kAllocated;
  FreeBytes -= Payload(block);
  Unlink(*this, FreeList, block);
  PushFront(*this, UsedList, block);
  return reinterpret_cast<unsigned char*>(block) + kGranule;
}

bool heap::Free(void* pointer) {
  unsigned char* const p = static_cast<unsigned char*>(pointer);
  if (p < Base || p >= Base + Size) return false;
  // Not a payload start, or not allocated (a second free): leave the region alone.
  if (p < Base + kGranule || (p - Base) % kGranule != 0) return false;
  block_header* block = reinterpret_cast<block_header*>(p - kGranule);
  if (block->State != kAllocated) return false;
  FreeBytes += Payload(block);
  block->State = kFree;
  Unlink(*this, UsedList, block);

  if (block_header* const lower = Below(block); lower != nullptr && lower->State == kFree) {
    // The lower block leaves the free list, takes this one in, and goes on as the freed block.
    Unlink(*this, FreeList, lower);
    lower->Above = block->Above;
    if (block_header* const next = Above(block)) next->Below = LinkOf(*this, lower);
    BlockCount -= 1;
    FreeBytes += kGranule;
    block = lower;
  }
  if (block_header* const upper = Above(block); upper != nullptr && upper->State == kFree) AbsorbAbove(*this, block);

  PushFront(*this, FreeList, block);
  return true;
}

// ---- the allocator

memory_system::~memory_system() {
  object_handles.FreeBuffer();
  while (Heaps != nullptr) ReleaseRegion(Heaps);
}

#if defined(ZARVO_SYSTEM_HEAP)

// Sanitizer builds: every block is the C heap's, so that the sanitizer sees it.
void* memory_system::Alloc(std::size_t size) {
  return size > kLargestRequest ? nullptr : std::malloc(size == 0 ? 1 : size);
}

bool memory_system::Free(void* pointer) {
  std::free(pointer);
  return true;
}

#else

void* memory_system::Alloc(std::size_t size) {
  lock_guard guard(Lock_);
  return AllocLocked(size);
}

bool memory_system::Free(void* pointer) {
  if (pointer == nullptr) return true;
  lock_guard guard(Lock_);
  return FreeLocked(pointer);
}

#endif

void* memory_system::AllocLocked(std::size_t size) {
  if (size > kLargestRequest) return nullptr;
  for (heap* region = Heaps; region != nullptr; region = region->Next) {
    if (void* const p = region->Alloc(size)) return p;
  }
  heap* const region = NewRegion(RoundUp(size));
  return region == nullptr ? nullptr : region->Alloc(size);
}

bool memory_system::FreeLocked(void* pointer) {
  for (heap* region = Heaps; region != nullptr; region = region->Next) {
    if (!region->Free(pointer)) continue;
    const block_header* const first = reinterpret_cast<const block_header*>(region->Base);
    if (region->BlockCount == 1 && first->State == kFree) ReleaseRegion(region);
    return true;
  }
  return false;
}

heap* memory_system::NewRegion(std::size_t need) {
  const std::size_t bytes = need + kGranule > kRegionSize ? need + kGranule : kRegionSize;
  heap* const region = static_cast<heap*>(std::calloc(1, sizeof(heap)));
  if (region == nullptr) return nullptr;
  void* const base = Pages_->Map(bytes);
  if (base == nullptr) {
    std::free(region);
    return nullptr;
  }
  // The region is one free block with an all-zero header.
  std::memset(base, 0, sizeof(block_header));
  region->Base = static_cast<unsigned char*>(base);
  region->FreeList = reinterpret_cast<block_header*>(base);
  region->Size = static_cast<uint32_t>(bytes);
  region->FreeBytes = static_cast<uint32_t>(bytes - kGranule);
  region->BlockCount = 1;
  region->Next = Heaps;
  if (Heaps != nullptr) Heaps->Prev = region;
  Heaps = region;
  return region;
}

void memory_system::ReleaseRegion(heap* region) {
  if (region->Prev != nullptr) {
    region->Prev->Next = region->Next;
  } else {
    Heaps = region->Next;
  }
  if (region->Next != nullptr) region->Next->Prev = region->Prev;
  Pages_->Unmap(region->Base, region->Size);
  std::free(region);
}
