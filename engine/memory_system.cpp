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

// ---- the free index
//
// The tree changes in three ways only, each of which keeps its in-order
// sequence equal to the list's order without comparing anything: a block that
// moves back out of the front becomes the leftmost node (everything behind it is
// the tree's already), a split block's rest takes over the block's node, and a
// block leaving the list leaves the tree.

free_node* NodeAt(const heap& region, uint32_t node) { return region.Nodes + node; }

uint32_t Largest(const free_node& n) {
  uint32_t largest = n.Payload;
  if (n.LeftLargest > largest) largest = n.LeftLargest;
  if (n.RightLargest > largest) largest = n.RightLargest;
  return largest;
}

// Where `parent` (none: the region) keeps the largest payload below `child`.
uint32_t& LargestSlot(heap& region, uint32_t parent, uint32_t child) {
  if (parent == 0) return region.RootLargest;
  free_node* const p = NodeAt(region, parent);
  return p->Left == child ? p->LeftLargest : p->RightLargest;
}

// The subtree of `node` has a new largest payload: tells the nodes above it, up
// to the first one whose count stays.
void RecountUp(heap& region, uint32_t node) {
  uint32_t largest = Largest(*NodeAt(region, node));
  for (;;) {
    const uint32_t parent = NodeAt(region, node)->Parent;
    uint32_t& slot = LargestSlot(region, parent, node);
    if (slot == largest) return;
    slot = largest;
    if (parent == 0) return;
    node = parent;
    largest = Largest(*NodeAt(region, node));
  }
}

// Hangs `child` (may be none) where `old` hung below `parent` (none: the root).
void Replace(heap& region, uint32_t parent, uint32_t old, uint32_t child) {
  if (parent == 0) {
    region.Root = child;
  } else if (free_node* const p = NodeAt(region, parent); p->Left == old) {
    p->Left = child;
  } else {
    p->Right = child;
  }
  if (child != 0) NodeAt(region, child)->Parent = parent;
}

// Lifts a node above its parent; the order stays, and so does the largest
// payload of the two together.
void RotateUp(heap& region, uint32_t node) {
  free_node* const n = NodeAt(region, node);
  const uint32_t parent = n->Parent;
  free_node* const p = NodeAt(region, parent);
  Replace(region, p->Parent, parent, node);
  uint32_t moved;
  if (p->Left == node) {
    moved = p->Left = n->Right;
    p->LeftLargest = n->RightLargest;
    n->Right = parent;
    n->RightLargest = Largest(*p);
  } else {
    moved = p->Right = n->Left;
    p->RightLargest = n->LeftLargest;
    n->Left = parent;
    n->LeftLargest = Largest(*p);
  }
  if (moved != 0) NodeAt(region, moved)->Parent = parent;
  p->Parent = node;
}

// Priorities are a hash of a count, so that runs repeat exactly.
uint32_t DrawPriority(heap& region) {
  uint32_t x = ++region.Draws;
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

// `block` (with a payload) becomes the tree's first node.
void TreePushFront(heap& region, block_header* block, uint32_t payload) {
  uint32_t node = region.NodesFree;
  if (node != 0) {
    region.NodesFree = NodeAt(region, node)->Left;
  } else {
    node = ++region.NodesUsed;  // the room holds as many nodes as can ever be needed
  }
  block->Index = node;
  free_node* const n = NodeAt(region, node);
  *n = free_node{0, 0, region.First, 0, 0, payload, DrawPriority(region), LinkOf(region, block)};
  if (region.First == 0) {
    region.Root = node;
  } else {
    NodeAt(region, region.First)->Left = node;
  }
  region.First = node;
  while (n->Parent != 0 && NodeAt(region, n->Parent)->Priority < n->Priority) RotateUp(region, node);
  // The counts above do not know the new payload yet.
  for (uint32_t child = node, parent = n->Parent;; child = parent, parent = NodeAt(region, parent)->Parent) {
    uint32_t& slot = LargestSlot(region, parent, child);
    if (slot >= payload) break;
    slot = payload;
    if (parent == 0) break;
  }
}

// The node after `node` in order; 0 after the last.
uint32_t Successor(const heap& region, uint32_t node) {
  const free_node* n = NodeAt(region, node);
  if (n->Right != 0) {
    node = n->Right;
    while (NodeAt(region, node)->Left != 0) node = NodeAt(region, node)->Left;
    return node;
  }
  while (n->Parent != 0 && NodeAt(region, n->Parent)->Right == node) {
    node = n->Parent;
    n = NodeAt(region, node);
  }
  return n->Parent;
}

void TreeErase(heap& region, uint32_t node) {
  free_node* const n = NodeAt(region, node);
  if (region.First == node) region.First = Successor(region, node);
  // Sink the node until it has one child at most, keeping the priorities' order.
  while (n->Left != 0 && n->Right != 0) {
    const bool left_up = NodeAt(region, n->Left)->Priority >= NodeAt(region, n->Right)->Priority;
    RotateUp(region, left_up ? n->Left : n->Right);
  }
  const uint32_t parent = n->Parent;
  const bool left = n->Left != 0;
  uint32_t& slot = LargestSlot(region, parent, node);
  Replace(region, parent, node, left ? n->Left : n->Right);
  const uint32_t below = left ? n->LeftLargest : n->RightLargest;
  if (slot != below) {
    slot = below;
    if (parent != 0) RecountUp(region, parent);
  }
  n->Left = region.NodesFree;
  region.NodesFree = node;
}

// The rest of a split block takes over the block's node with its smaller payload.
void TreeTakeOver(heap& region, uint32_t node, block_header* rest, uint32_t payload) {
  free_node* const n = NodeAt(region, node);
  rest->Index = node;
  n->Block = LinkOf(region, rest);
  n->Payload = payload;
  RecountUp(region, node);
}

// The first tree block with at least `need` (> 0) payload bytes; null when none.
block_header* TreeFirstFit(const heap& region, uint32_t need) {
  if (region.RootLargest < need) return nullptr;
  for (uint32_t node = region.Root; node != 0;) {
    const free_node* const n = NodeAt(region, node);
    if (n->LeftLargest >= need) {
      node = n->Left;
    } else if (n->Payload >= need) {
      return BlockAt(region, n->Block);
    } else {
      node = n->Right;
    }
  }
  return nullptr;  // only with counts out of step with the tree
}

// The first block of the free list with at least `need` (> 0) payload bytes, or null.
block_header* FirstFit(const heap& region, uint32_t need) {
  block_header* block = region.FreeList;
  for (uint32_t i = 0; i < region.FrontCount; ++i) {
    if (region.Payload(block) >= need) return block;
    block = BlockAt(region, block->ListNext);
  }
  return TreeFirstFit(region, need);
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
    TreePushFront(region, last, payload);
  } else {
    last->Index = heap::kOutside;
  }
}

// A free block leaves the index, before it leaves the free list.
void IndexErase(heap& region, block_header* block) {
  if (block->Index == heap::kAtFront) {
    region.FrontCount -= 1;
    if (region.FrontLast == LinkOf(region, block)) region.FrontLast = block->ListPrev;
  } else if (block->Index != heap::kOutside) {
    TreeErase(region, block->Index);
  }
}

// The rest of a split block takes the block's place in the index.
void IndexTakeOver(heap& region, block_header* block, block_header* rest) {
  if (block->Index != heap::kAtFront) {
    TreeTakeOver(region, block->Index, rest, region.Payload(rest));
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
    IndexTakeOver(*this, block, rest);
  } else {
    IndexErase(*this, block);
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
  // The neighbours in both lists are read and written below: fetch them all at once.
  for (const uint32_t link : {block->Below, block->Above, block->ListPrev, block->ListNext}) {
    if (link != 0) __builtin_prefetch(Base + link - kGranule, 1);
  }
  FreeBytes += Payload(block);
  block->State = kFree;
  Unlink(*this, UsedList, block);

  if (block_header* const lower = Below(block); lower != nullptr && lower->State == kFree) {
    // The lower block leaves the free list, takes this one in, and goes on as the freed block.
    IndexErase(*this, lower);
    Unlink(*this, FreeList, lower);
    lower->Above = block->Above;
    if (block_header* const next = Above(block)) next->Below = LinkOf(*this, lower);
    BlockCount -= 1;
    FreeBytes += kGranule;
    block = lower;
  }
  if (block_header* const upper = Above(block); upper != nullptr && upper->State == kFree) AbsorbAbove(*this, block);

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
  // Every free block with a node spans 64 bytes at least.
  const std::size_t node_bytes = (bytes / (2 * kGranule) + 1) * sizeof(free_node);
  void* const nodes = MapPages(node_bytes);
  void* const base = nodes == nullptr ? nullptr : Pages_->Map(bytes);
  if (base == nullptr) {
    if (nodes != nullptr) UnmapPages(nodes, node_bytes);
    std::free(region);
    return nullptr;
  }
  region->Nodes = static_cast<free_node*>(nodes);
  region->NodeBytes = node_bytes;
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
  UnmapPages(region->Nodes, region->NodeBytes);
  std::free(region);
}
