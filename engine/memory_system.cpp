#include "engine/memory_system.h"

#include <sched.h>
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

void* MapRegionPages(std::size_t bytes) {
  void* const base = MapPages(bytes);
  // Objects are reached all over a region: large pages save most of the TLB
  // misses. Only a hint; where the system has none, small pages serve.
  if (base != nullptr) madvise(base, bytes, MADV_HUGEPAGE);
  return base;
}

void UnmapPages(void* base, std::size_t bytes) { munmap(base, bytes); }

// Rounds up to the granule; callers have bounded `size` first.
constexpr uint32_t RoundUp(std::size_t size) {
  return static_cast<uint32_t>((size + kGranule - 1) & ~static_cast<std::size_t>(kGranule - 1));
}

// A spin lock: the game allocates from one thread, so the lock is nearly always
// free, and taking and leaving it costs one atomic exchange and one store. A
// thread that finds it held yields after a short spin, so that it does not keep
// the holder from running.
class lock_guard {
 public:
  explicit lock_guard(std::atomic<uint32_t>& lock) : Lock_(lock) {
    for (int spins = 0; Lock_.exchange(1, std::memory_order_acquire) != 0;) {
      while (Lock_.load(std::memory_order_relaxed) != 0) {
        if (++spins < 64) {
          __builtin_ia32_pause();
        } else {
          sched_yield();
        }
      }
    }
  }
  ~lock_guard() { Lock_.store(0, std::memory_order_release); }
  lock_guard(const lock_guard&) = delete;
  lock_guard& operator=(const lock_guard&) = delete;

 private:
  std::atomic<uint32_t>& Lock_;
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

const page_source g_system_pages = {MapRegionPages, UnmapPages};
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

// ---- the free index

constexpr uint32_t kFanOut = heap::kFanOut;
constexpr uint32_t kNarrowest = 64;  // the fewest positions a tree covers

// The levels of a max tree over `width` positions, each starting on a 64-byte
// line so that a node's entries share one; the entries they take in all.
uint32_t LevelLayout(uint32_t width, uint32_t* start, uint32_t* size, uint32_t* levels) {
  uint32_t at = 0, entries = width, level = 0;
  for (;;) {
    start[level] = at;
    size[level] = entries;
    at += (entries + kFanOut - 1) / kFanOut * kFanOut;
    ++level;
    if (entries == 1) break;
    entries = (entries + kFanOut - 1) / kFanOut;
  }
  *levels = level;
  return at;
}

// Room for the index of a region of `bytes`: positions for each block that can
// have one (each spans 64 bytes at least), with their bits and the tree.
struct index_room {
  explicit index_room(std::size_t bytes) {
    widest = kNarrowest;
    while (widest < bytes / (2 * kGranule) + 2) widest *= 2;
    uint32_t start[heap::kMostLevels], size[heap::kMostLevels], levels;
    const uint32_t tree = LevelLayout(static_cast<uint32_t>(widest), start, size, &levels);
    total = (widest + tree) * sizeof(uint32_t) + widest / 8;
  }
  std::size_t widest, total;
};

void LayOutIndex(heap& region, void* memory, const index_room& room) {
  region.IndexMemory = memory;
  region.IndexBytes = room.total;
  region.AtPosition = static_cast<uint32_t*>(memory);
  region.InUse = reinterpret_cast<uint64_t*>(region.AtPosition + room.widest);
  region.Largest = reinterpret_cast<uint32_t*>(region.InUse + room.widest / 64);
  region.Widest = static_cast<uint32_t>(room.widest);
  region.Width = kNarrowest;
  LevelLayout(region.Width, region.LevelStart, region.LevelSize, &region.Levels);
}

uint32_t GroupLargest(const uint32_t* group) {
  uint32_t largest = 0;
  for (uint32_t i = 0; i < kFanOut; ++i) largest = group[i] > largest ? group[i] : largest;
  return largest;
}

// Sets the leaf of `position`, and the nodes above it up to the first that stays.
void SetLeaf(heap& region, uint32_t position, uint32_t payload) {
  uint32_t* level = region.Largest;
  uint32_t index = position;
  uint32_t before = level[index];
  uint32_t after = payload;
  level[index] = after;
  for (uint32_t k = 1; k < region.Levels; ++k) {
    uint32_t* const up = region.Largest + region.LevelStart[k];
    const uint32_t group = index / kFanOut;
    const uint32_t entry = up[group];
    uint32_t next;
    if (after > entry) {
      next = after;
    } else if (before < entry || after == entry) {
      return;  // the group's largest is elsewhere, or stays
    } else {
      next = GroupLargest(level + group * kFanOut);
      if (next == entry) return;
    }
    up[group] = next;
    before = entry;
    after = next;
    level = up;
    index = group;
  }
}

bool InUse(const heap& region, uint32_t position) { return (region.InUse[position / 64] >> (position % 64) & 1) != 0; }

void SetInUse(heap& region, uint32_t position, bool in_use) {
  const uint64_t bit = uint64_t{1} << (position % 64);
  region.InUse[position / 64] = in_use ? region.InUse[position / 64] | bit : region.InUse[position / 64] & ~bit;
}

// Gives the placed blocks positions 0, 1, ... in their order (telling their
// headers), in a tree about twice as wide as they need, and builds the tree anew.
void Renumber(heap& region) {
  uint32_t* const leaves = region.Largest;
  uint32_t count = 0;
  for (uint32_t position = 0; position < region.Positions; ++position) {
    if (!InUse(region, position)) continue;
    const uint32_t link = region.AtPosition[position];
    region.AtPosition[count] = link;
    leaves[count] = leaves[position];
    BlockAt(region, link)->Position = count++;
  }
  uint32_t width = kNarrowest;
  while (width < 2 * count && width < region.Widest) width *= 2;
  for (uint32_t word = 0; word < width / 64; ++word) {
    const uint32_t first = word * 64;
    region.InUse[word] = count >= first + 64 ? ~uint64_t{0} : count > first ? (uint64_t{1} << (count - first)) - 1 : 0;
  }
  for (uint32_t position = count; position < width; ++position) leaves[position] = 0;
  LevelLayout(width, region.LevelStart, region.LevelSize, &region.Levels);
  for (uint32_t k = 1; k < region.Levels; ++k) {
    const uint32_t* const below = region.Largest + region.LevelStart[k - 1];
    uint32_t* const level = region.Largest + region.LevelStart[k];
    const uint32_t padded = (region.LevelSize[k] + kFanOut - 1) / kFanOut * kFanOut;
    for (uint32_t i = 0; i < padded; ++i) level[i] = i < region.LevelSize[k] ? GroupLargest(below + i * kFanOut) : 0;
  }
  region.Width = width;
  region.Positions = count;
}

// `block` (with a payload) leaves the front and takes the next position.
void PlaceBlock(heap& region, block_header* block, uint32_t payload) {
  if (region.Positions == region.Width) Renumber(region);  // the room always has a position more
  const uint32_t position = region.Positions++;
  block->Index = heap::kPlaced;
  block->Position = position;
  region.AtPosition[position] = LinkOf(region, block);
  SetInUse(region, position, true);
  region.PlacedCount += 1;
  SetLeaf(region, position, payload);
}

// The leaf stays as it is until a search comes upon it.
void Unplace(heap& region, const block_header* block) {
  SetInUse(region, block->Position, false);
  region.PlacedCount -= 1;
}

// The rest of a split block takes over the block's position with its smaller payload.
void PassPlace(heap& region, const block_header* block, block_header* rest, uint32_t payload) {
  rest->Index = heap::kPlaced;
  rest->Position = block->Position;
  region.AtPosition[block->Position] = LinkOf(region, rest);
  SetLeaf(region, block->Position, payload);
}

// The first placed block with at least `need` (> 0) payload bytes: the one at
// the highest position in use that has them; null when none. Leaves of
// positions given up are cleared as the search comes upon them.
block_header* PlacedFirstFit(heap& region, uint32_t need) {
  const uint32_t top = region.LevelStart[region.Levels - 1];
  while (region.Largest[top] >= need) {
    uint32_t index = 0;
    for (uint32_t k = region.Levels - 1; k-- > 0;) {
      const uint32_t* const group = region.Largest + region.LevelStart[k] + index * kFanOut;
      uint32_t i = kFanOut;
      while (i > 0 && group[i - 1] < need) --i;
      if (i == 0) return nullptr;  // only with nodes out of step with their leaves
      index = index * kFanOut + i - 1;
    }
    if (InUse(region, index)) return BlockAt(region, region.AtPosition[index]);
    SetLeaf(region, index, 0);
  }
  return nullptr;
}

// The first block of the free list with at least `need` (> 0) payload bytes, or null.
block_header* FirstFit(heap& region, uint32_t need) {
  block_header* block = region.FreeList;
  for (uint32_t i = 0; i < region.FrontCount; ++i) {
    if (region.Payload(block) >= need) return block;
    block = BlockAt(region, block->ListNext);
  }
  return PlacedFirstFit(region, need);
}

// The block just pushed to the free list's front joins the index there. The
// front's last block moves on into the tree when the front is full.
void IndexPushFront(heap& region, block_header* block) {
  block->Index = heap::kAtFront;
  if (region.FrontCount++ == 0) region.FrontLast = LinkOf(region, block);
  if (region.FrontCount <= heap::kFrontBlocks) return;
  block_header* const last = BlockAt(region, region.FrontLast);
  region.FrontLast = last->ListPrev;
  region.FrontCount -= 1;
  if (const uint32_t payload = region.Payload(last); payload != 0) {
    PlaceBlock(region, last, payload);
  } else {
    last->Index = heap::kOutside;
  }
}

// A free block leaves the index, before it leaves the free list.
void IndexErase(heap& region, block_header* block) {
  if (block->Index == heap::kAtFront) {
    region.FrontCount -= 1;
    if (region.FrontLast == LinkOf(region, block)) region.FrontLast = block->ListPrev;
  } else if (block->Index == heap::kPlaced) {
    Unplace(region, block);
  }
}

// The rest of a split block takes the block's place in the index.
void IndexTakeOver(heap& region, block_header* block, block_header* rest) {
  if (block->Index == heap::kPlaced) {
    PassPlace(region, block, rest, region.Payload(rest));
  } else if (region.FrontLast == LinkOf(region, block)) {
    region.FrontLast = LinkOf(region, rest);
  }
}

// `lower` absorbs the block just above it, which is free and leaves the free list.
void AbsorbAbove(heap& region, block_header* lower) {
  block_header* const upper = region.Above(lower);
  IndexErase(region, upper);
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
  // An empty request fits the list's first block, whatever its size.
  block_header* const block = need == 0 ? FreeList : FirstFit(*this, need);
  if (block == nullptr) return nullptr;

  // Split when the surplus holds a header and at least one granule of payload;
  // the new block takes the old one's place in the free list and the index.
  if (Payload(block) - need >= 2 * kGranule) {
    block_header* const rest =
        reinterpret_cast<block_header*>(reinterpret_cast<unsigned char*>(block) + kGranule + need);
    std::memset(rest, 0, sizeof(block_header));
    rest->Below = LinkOf(*this, block);
    rest->Above = block->Above;
    rest->State = kFree;
    if (block_header* const next = Above(block)) next->Below = LinkOf(*this, rest);
    block->Above = LinkOf(*this, rest);
    InsertAfter(*this, block, rest);
    FreeBytes -= kGranule;
    BlockCount += 1;
    IndexTakeOver(*this, block, rest);
    block->UpperFree = 1;
  } else {
    IndexErase(*this, block);
    if (block_header* const next = Above(block)) next->LowerFree = 0;
  }
  if (block_header* const lower = Below(block)) lower->UpperFree = 0;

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
  // The neighbours in both lists are written below: fetch them all at once.
  for (const uint32_t link : {block->Below, block->Above, block->ListPrev, block->ListNext}) {
    if (link != 0) __builtin_prefetch(Base + link - kGranule, 1);
  }
  const bool lower_free = block->LowerFree != 0;
  const bool upper_free = block->UpperFree != 0;
  FreeBytes += Payload(block);
  block->State = kFree;
  Unlink(*this, UsedList, block);

  if (lower_free) {
    block_header* const lower = Below(block);
    // The lower block leaves the free list, takes this one in, and goes on as the freed block.
    IndexErase(*this, lower);
    Unlink(*this, FreeList, lower);
    lower->Above = block->Above;
    if (block_header* const next = Above(block)) next->Below = LinkOf(*this, lower);
    BlockCount -= 1;
    FreeBytes += kGranule;
    block = lower;
  }
  if (upper_free) AbsorbAbove(*this, block);
  // Both neighbours are allocated now; they learn that this block is free.
  block->LowerFree = block->UpperFree = 0;
  if (block_header* const upper = Above(block)) upper->LowerFree = 1;
  if (block_header* const lower = Below(block)) lower->UpperFree = 1;

  PushFront(*this, FreeList, block);
  IndexPushFront(*this, block);
  return true;
}

// ---- the allocator

memory_system::~memory_system() {
  object_handles.FreeBuffer();
  while (Heaps != nullptr) ReleaseRegion(Heaps);
}

void* memory_system::Alloc(std::size_t size) {
#if defined(ZARVO_SYSTEM_HEAP)
  // Sanitizer builds: the program's blocks are the C heap's, so that the sanitizer sees them.
  if (!OwnPages_) return size > kLargestRequest ? nullptr : std::malloc(size == 0 ? 1 : size);
#endif
  lock_guard guard(Lock_);
  return AllocLocked(size);
}

bool memory_system::Free(void* pointer) {
#if defined(ZARVO_SYSTEM_HEAP)
  if (!OwnPages_) {
    std::free(pointer);
    return true;
  }
#endif
  if (pointer == nullptr) return true;
  lock_guard guard(Lock_);
  return FreeLocked(pointer);
}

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
  const index_room room(bytes);
  void* const index = MapPages(room.total);
  void* const base = index == nullptr ? nullptr : Pages_->Map(bytes);
  if (base == nullptr) {
    if (index != nullptr) UnmapPages(index, room.total);
    std::free(region);
    return nullptr;
  }
  LayOutIndex(*region, index, room);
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
  IndexPushFront(*region, region->FreeList);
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
  UnmapPages(region->IndexMemory, region->IndexBytes);
  std::free(region);
}
