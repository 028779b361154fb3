#include "world/object_handles.h"

#include <algorithm>
#include <cstdlib>

#include "engine/memory_system.h"

// Acquire must give exactly the slot that a scan from the table's start would:
// the lowest dead slot older than kReuseAge. Long play grows the table to many
// thousands of slots, so instead of scanning, released slots wait in a queue in
// the order of their release and move into a bitmap of reusable slots once old
// enough; the lowest set bit is found in a few steps.
//
// Every reusable slot is in the bitmap, so its lowest member is the answer
// whenever that slot is reusable, which Acquire checks before it hands it out.
// When it is not (a slot whose age went past 2^32 counts as young again for the
// scan, after 2^31 steps; or the table was changed behind the index's back),
// the index is built anew from the table. Ages in the queue are counted on a
// 64-bit clock of stamp units, which never turns. The table and the stamp are
// plain members of the allocator that others may set; the index also reads the
// table again whenever it finds it in other storage or of another size, the
// stamp moved back or by more than a jump it trusts, or after Insert or
// Reindex. Whatever it does not have memory for, the scan does.

namespace {

// A stamp that moved on by more than this between two calls is read anew (it
// may as well have moved back).
constexpr uint32_t kLongestJump = 1u << 30;

uint32_t Age(uint32_t stamp, uintptr_t slot) { return stamp - static_cast<uint32_t>(slot); }

bool Reusable(uint32_t stamp, uintptr_t slot) {
  return (slot & 1u) != 0 && Age(stamp, slot) > object_handles::kReuseAge;
}

// The index's storage doubles as it grows (realloc on the C heap).
template <class T>
bool Enlarge(T*& data, std::size_t& capacity, std::size_t at_least) {
  if (at_least <= capacity) return true;
  std::size_t grown = capacity < 64 ? 64 : capacity;
  while (grown < at_least) grown *= 2;
  T* const bigger = static_cast<T*>(std::realloc(data, grown * sizeof(T)));
  if (bigger == nullptr) return false;
  data = bigger;
  capacity = grown;
  return true;
}

// A set of slot indices with its lowest member found in a few word steps: each
// level has a bit per word of the level below that is not zero.
class slot_set {
 public:
  static constexpr int kLevels = 6;  // 64^6 bits: more than any table holds

  constexpr slot_set() = default;

  // Room for indices below `count`, all absent; false when there is no memory.
  bool Reset(std::size_t count) {
    std::size_t words = (count + 63) / 64;
    Levels_ = 0;
    do {
      if (!Enlarge(Words_[Levels_], Capacity_[Levels_], words)) return false;
      std::fill(Words_[Levels_], Words_[Levels_] + words, uint64_t{0});
      Count_[Levels_++] = words;
      words = (words + 63) / 64;
    } while (Count_[Levels_ - 1] > 1);
    Size_ = count;
    Members_ = 0;
    return true;
  }
  // Makes room for indices below `count`, keeping the members.
  bool Grow(std::size_t count) {
    if (count <= Size_) return true;
    if ((count + 63) / 64 <= Count_[0] && Levels_ > 0) {
      Size_ = count;
      return true;
    }
    // Rare (the table grows by a hundred slots at a time): rebuild the levels.
    slot_set bigger;
    if (!bigger.Reset(std::max(count, 2 * Size_))) {
      bigger.Release();
      return false;
    }
    for (std::size_t w = 0; w < Count_[0]; ++w) {
      for (uint64_t bits = Words_[0][w]; bits != 0; bits &= bits - 1) {
        bigger.Insert(w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
      }
    }
    Release();
    *this = bigger;
    Size_ = count;
    return true;
  }
  void Insert(std::size_t index) {
    Members_ += Has(index) ? 0 : 1;
    for (int level = 0; level < Levels_; ++level) {
      uint64_t& word = Words_[level][index / 64];
      const bool was_empty = word == 0;
      word |= uint64_t{1} << (index % 64);
      if (!was_empty) return;
      index /= 64;
    }
  }
  void Erase(std::size_t index) {
    if (index >= Size_ || !Has(index)) return;
    Members_ -= 1;
    for (int level = 0; level < Levels_; ++level) {
      uint64_t& word = Words_[level][index / 64];
      word &= ~(uint64_t{1} << (index % 64));
      if (word != 0) return;
      index /= 64;
    }
  }
  bool Has(std::size_t index) const { return index < Size_ && (Words_[0][index / 64] >> (index % 64) & 1) != 0; }
  // The lowest member; false when there is none.
  bool Lowest(std::size_t* index) const {
    if (Members_ == 0) return false;
    std::size_t at = 0;
    for (int level = Levels_ - 1; level >= 0; --level) {
      at = at * 64 + static_cast<std::size_t>(__builtin_ctzll(Words_[level][at]));
    }
    *index = at;
    return true;
  }
  void Release() {
    for (int level = 0; level < kLevels; ++level) {
      std::free(Words_[level]);
      Words_[level] = nullptr;
      Capacity_[level] = Count_[level] = 0;
    }
    Levels_ = 0;
    Size_ = Members_ = 0;
  }

 private:
  uint64_t* Words_[kLevels] = {};
  std::size_t Capacity_[kLevels] = {};
  std::size_t Count_[kLevels] = {};
  int Levels_ = 0;
  std::size_t Size_ = 0;
  std::size_t Members_ = 0;
};

// A released slot waiting to grow old enough. It is stale once the slot holds
// another value (taken again, or released once more, which queued it anew).
struct release {
  uint32_t Index;
  uint32_t Stamp;     // the slot's value at release
  uint64_t Released;  // the clock then
};

class handle_index {
 public:
  // The lowest reusable slot, or false when there is none (the table must grow).
  // False with `scan` set when the index cannot be had: the caller scans.
  bool Take(std::size_t* index, bool* scan) {
    *scan = !Sync();
    if (*scan || !Ready_.Lowest(index)) return false;
    auto& slots = g_memory_system.object_handles;
    if (*index >= slots.Size() || !Reusable(g_memory_system.handle_stamp, slots[*index])) {
      // Not reusable after all (its age went past 2^32, or the table was
      // changed behind the index's back): read the table again.
      Valid_ = false;
      *scan = !Sync();
      if (*scan || !Ready_.Lowest(index)) return false;
    }
    Ready_.Erase(*index);
    return true;
  }
  // A slot was appended to the table.
  void Appended() {
    if (!Valid_) return;
    const auto& slots = g_memory_system.object_handles;
    Valid_ = Ready_.Grow(slots.Size());
    Table_ = slots.Begin();
    Count_ = slots.Size();
  }
  // Slot `index` has just been given the current stamp.
  void Released(std::size_t index) {
    if (!Sync()) return;
    Ready_.Erase(index);
    Valid_ = Queue(release{static_cast<uint32_t>(index), g_memory_system.handle_stamp, Clock_});
  }
  void Invalidate() { Valid_ = false; }

  constexpr handle_index() = default;

  uint64_t Reads = 0;  // rebuilds so far

 private:
  // Brings the index up to the table and the stamp; false when it cannot be had.
  bool Sync() {
    const auto& slots = g_memory_system.object_handles;
    const uint32_t stamp = g_memory_system.handle_stamp;
    const uint32_t moved = stamp - SeenStamp_;
    if (!Valid_ || Table_ != slots.Begin() || Count_ != slots.Size() || moved > kLongestJump) return Rebuild();
    Clock_ += moved;
    SeenStamp_ = stamp;
    while (QueueCount_ > 0) {
      const release& r = Queue_[QueueStart_];
      if (Clock_ - r.Released <= object_handles::kReuseAge) break;
      if (r.Index < slots.Size() && slots[r.Index] == r.Stamp) Ready_.Insert(r.Index);
      QueueStart_ = (QueueStart_ + 1) % QueueCapacity_;
      QueueCount_ -= 1;
    }
    return true;
  }

  // Reads the whole table: the dead slots old enough are ready, the others queue
  // in the order of their release.
  bool Rebuild() {
    Reads += 1;
    const auto& slots = g_memory_system.object_handles;
    const uint32_t stamp = g_memory_system.handle_stamp;
    Valid_ = false;
    if (Clock_ < object_handles::kReuseAge) Clock_ = object_handles::kReuseAge;  // release times stay above 0
    if (!Ready_.Reset(slots.Size())) return false;
    QueueStart_ = QueueCount_ = 0;
    for (std::size_t i = 0; i < slots.Size(); ++i) {
      const uintptr_t slot = slots[i];
      if ((slot & 1u) == 0) continue;
      if (Reusable(stamp, slot)) {
        Ready_.Insert(i);
      } else if (!Queue(release{static_cast<uint32_t>(i), static_cast<uint32_t>(slot), Clock_ - Age(stamp, slot)})) {
        return false;
      }
    }
    std::sort(Queue_, Queue_ + QueueCount_, [](const release& a, const release& b) { return a.Released < b.Released; });
    Table_ = slots.Begin();
    Count_ = slots.Size();
    SeenStamp_ = stamp;
    Valid_ = true;
    return true;
  }

  // Appends to the ring of releases; false when it cannot grow.
  bool Queue(const release& r) {
    if (QueueCount_ == QueueCapacity_) {
      // A full ring is laid out from its start before it grows.
      std::rotate(Queue_, Queue_ + QueueStart_, Queue_ + QueueCount_);
      QueueStart_ = 0;
      if (!Enlarge(Queue_, QueueCapacity_, QueueCount_ + 1)) return false;
    }
    Queue_[(QueueStart_ + QueueCount_) % QueueCapacity_] = r;
    QueueCount_ += 1;
    return true;
  }

  bool Valid_ = false;
  const uintptr_t* Table_ = nullptr;  // the table's storage and size when last seen
  std::size_t Count_ = 0;
  uint32_t SeenStamp_ = 0;  // the stamp when last seen
  uint64_t Clock_ = 0;      // stamp units, never turning
  slot_set Ready_;
  release* Queue_ = nullptr;  // a ring of releases, oldest first
  std::size_t QueueCapacity_ = 0;
  std::size_t QueueStart_ = 0;
  std::size_t QueueCount_ = 0;
};

// Constant-initialised and never torn down (it has nothing to destroy), so that
// objects made or destroyed by static constructors and destructors find it.
#if defined(__clang__)
[[clang::require_constant_initialization]]
#endif
handle_index s_index;

handle_index& Index() { return s_index; }

}  // namespace

namespace object_handles {

uint32_t Acquire(uintptr_t value) {
  auto& slots = g_memory_system.object_handles;
  std::size_t index = 0;
  bool scan = false;
  if (Index().Take(&index, &scan)) {
    slots[index] = value;
    return static_cast<uint32_t>(index + 1);
  }
  if (scan) {
    const uint32_t stamp = g_memory_system.handle_stamp;
    for (std::size_t i = 0; i < slots.Size(); ++i) {
      if (Reusable(stamp, slots[i])) {
        slots[i] = value;
        return static_cast<uint32_t>(i + 1);
      }
    }
  }
  if (slots.Size() >= 0xFFFFFFFFu) return 0;
  if (slots.PushBack(value) == nullptr) return 0;
  Index().Appended();
  return static_cast<uint32_t>(slots.Size());
}

void Release(uint32_t handle) {
  auto& slots = g_memory_system.object_handles;
  if (handle == 0 || handle > slots.Size()) return;
  slots[handle - 1] = g_memory_system.handle_stamp;
  Index().Released(handle - 1);
}

uintptr_t Get(uint32_t handle) {
  const auto& slots = g_memory_system.object_handles;
  if (handle == 0 || handle > slots.Size()) return 0;
  return slots[handle - 1];
}

bool Insert(uint32_t position, uintptr_t value) {
  auto& slots = g_memory_system.object_handles;
  const std::size_t index = position < slots.Size() ? position : slots.Size();
  Index().Invalidate();  // every slot behind it moves
  return slots.Insert(slots.Begin() + index, value) != nullptr;
}

game_object* Resolve(uint32_t handle) {
  const uintptr_t slot = Get(handle);
  if (slot == 0 || (slot & 1u) != 0) return nullptr;
  return reinterpret_cast<game_object*>(slot);
}

void AdvanceStamp() { g_memory_system.handle_stamp = (g_memory_system.handle_stamp + 1u) | 1u; }

void Reindex() { Index().Invalidate(); }

uint64_t TableReads() { return Index().Reads; }

}  // namespace object_handles
