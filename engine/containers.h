#pragma once
// The program's collections: doubly linked lists and growable arrays.
//
// Every list is a sentinel list: its head holds `last` and `first` and doubles
// as the end node, so the first node's Prev and the last node's Next are End().
// A position is a pointer to a node or End(); Insert links in front of a
// position, Erase returns the position that followed. The three kinds differ
// only in where a node's links sit: value lists allocate their own nodes (links
// at the node's start, the value behind them); node_list and object_list link
// polymorphic objects that carry `Prev`/`Next` members (behind the vtable word,
// or behind the vtable word and the handle) and own them: they come from the
// object's virtual Clone and die through its virtual destructor. End() is never
// dereferenced; a list is neither copied nor moved, since its nodes point at it.
//
// growable_array<T, Step> grows by exactly Step elements when an insertion finds
// it full (never by doubling) and never shrinks; growth moves the elements, so
// pointers into the array are invalid after an insertion that grew it.
// Allocation failure never crashes: the insertion reports null and changes nothing.
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

// The shared linked-list machinery. LinkOffset is where a node's links sit (in
// bytes from its start); End() lies that far before the head, so that its links
// would fall on `Last` and `First`.
template <class T, std::size_t LinkOffset>
class linked_list {
 public:
  linked_list() : Last_(End()), First_(End()) {}
  linked_list(const linked_list&) = delete;
  linked_list& operator=(const linked_list&) = delete;

  // The first node; End() when the list is empty.
  T* Begin() const { return First_; }
  // The sentinel position.
  T* End() const {
    // Address arithmetic only: the sentinel is compared, never dereferenced.
    return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(&Last_) - LinkOffset);
  }
  // The last node; End() when the list is empty.
  T* Back() const { return Last_; }
  uint32_t Count() const { return Count_; }
  bool Empty() const { return Count_ == 0; }
  // Steps a position back (End() steps to the last node) or forward.
  T* Prev(T* position) const { return position == End() ? Last_ : position->Prev; }
  T* Next(T* position) const { return position == End() ? First_ : position->Next; }

 protected:
  T*& PrevOf(T* position) { return position == End() ? Last_ : position->Prev; }
  T*& NextOf(T* position) { return position == End() ? First_ : position->Next; }

  // Links `node` in front of `position`.
  void Link(T* position, T* node) {
    T* const before = PrevOf(position);
    node->Prev = before;
    node->Next = position;
    NextOf(before) = node;
    PrevOf(position) = node;
    ++Count_;
  }
  // Unlinks `node` (never End()); returns the position that followed it.
  T* Unlink(T* node) {
    T* const after = node->Next;
    NextOf(node->Prev) = after;
    PrevOf(after) = node->Prev;
    node->Prev = nullptr;
    node->Next = nullptr;
    --Count_;
    return after;
  }

 private:
  T* Last_;
  T* First_;
  uint32_t Count_ = 0;
};

// A node of a value list: the links, then the value.
template <class V>
struct value_node {
  template <class... A>
  explicit value_node(A&&... args) : Value(std::forward<A>(args)...) {}
  value_node* Prev = nullptr;
  value_node* Next = nullptr;
  V Value;
};

// A list of values held in nodes of its own.
template <class V>
class value_list : public linked_list<value_node<V>, 0> {
  using base = linked_list<value_node<V>, 0>;

 public:
  using node = value_node<V>;
  using iterator = node*;

  value_list() = default;
  ~value_list() { Clear(); }

  // Constructs a value in a new node in front of `position`; the new node, or
  // null (list unchanged) when the node cannot be allocated.
  template <class... A>
  node* Emplace(node* position, A&&... args) {
    node* const n = new (std::nothrow) node(std::forward<A>(args)...);
    if (n != nullptr) this->Link(position, n);
    return n;
  }
  // Copies `value` into a new node in front of `position` (End() appends).
  node* Insert(node* position, const V& value) { return Emplace(position, value); }
  node* PushBack(const V& value) { return Emplace(this->End(), value); }
  // Unlinks and frees the node; returns the position that followed it.
  node* Erase(node* position) {
    node* const after = this->Unlink(position);
    delete position;
    return after;
  }
  // Erases [first, last); returns last.
  node* EraseRange(node* first, node* last) {
    while (first != last) first = Erase(first);
    return last;
  }
  void Clear() { EraseRange(this->Begin(), this->End()); }
};

// One pointer-wide value per node.
using ptr_list = value_list<void*>;

// A list that owns polymorphic objects of class T (or derived). T has a virtual
// destructor, `T* Prev`, `T* Next` and `virtual T* Clone() const` that returns a
// new copy (or null when it cannot be made).
template <class T, std::size_t LinkOffset>
class owning_list : public linked_list<T, LinkOffset> {
 public:
  owning_list() = default;
  ~owning_list() { Clear(); }

  // Links a clone of `original` in front of `position`; the clone, or null
  // (list unchanged) when it cannot be made.
  T* InsertClone(T* position, const T& original) {
    T* const copy = original.Clone();
    if (copy != nullptr) this->Link(position, copy);
    return copy;
  }
  // Links an object made elsewhere in front of `position`; the list owns it from now on.
  T* Adopt(T* position, T* object) {
    this->Link(position, object);
    return object;
  }
  // Unlinks the object without destroying it (the caller owns it again);
  // returns the position that followed it.
  T* Release(T* position) { return this->Unlink(position); }
  // Unlinks and destroys the object; returns the position that followed it.
  T* Erase(T* position) {
    T* const after = this->Unlink(position);
    delete position;
    return after;
  }
  // Erases [first, last); returns last.
  T* EraseRange(T* first, T* last) {
    while (first != last) first = Erase(first);
    return last;
  }
  void Clear() { EraseRange(this->Begin(), this->End()); }
};

// Polymorphic nodes whose links follow the vtable word (widgets, templates).
template <class T>
using node_list = owning_list<T, sizeof(void*)>;
// World objects, whose links follow the vtable word and the handle.
template <class T>
using object_list = owning_list<T, 2 * sizeof(void*)>;

// An array of T that grows by Step elements whenever an insertion finds it full.
// Storage comes from operator new; elements are moved on growth.
template <class T, std::size_t Step>
class growable_array {
  static_assert(Step > 0, "an array must grow by at least one element");

 public:
  constexpr growable_array() = default;
  ~growable_array() { FreeBuffer(); }
  // Copies hold the same elements in storage of exactly their size (empty
  // when that storage cannot be had).
  growable_array(const growable_array& other) { CopyFrom(other); }
  growable_array& operator=(const growable_array& other) {
    if (this != &other) {
      FreeBuffer();
      CopyFrom(other);
    }
    return *this;
  }
  growable_array(growable_array&& other) noexcept { Steal(other); }
  growable_array& operator=(growable_array&& other) noexcept {
    if (this != &other) {
      FreeBuffer();
      Steal(other);
    }
    return *this;
  }

  T* Begin() { return Begin_; }
  T* End() { return End_; }
  const T* Begin() const { return Begin_; }
  const T* End() const { return End_; }
  // Range-for support.
  T* begin() { return Begin_; }
  T* end() { return End_; }
  const T* begin() const { return Begin_; }
  const T* end() const { return End_; }

  std::size_t Size() const { return static_cast<std::size_t>(End_ - Begin_); }
  std::size_t Capacity() const { return static_cast<std::size_t>(Capacity_ - Begin_); }
  bool Empty() const { return End_ == Begin_; }
  T& operator[](std::size_t index) { return Begin_[index]; }
  const T& operator[](std::size_t index) const { return Begin_[index]; }
  T& Back() { return End_[-1]; }

  // Inserts `value` in front of `position` (End() appends), growing the storage
  // by Step elements when it is full. The inserted element (the position at
  // the same index in the storage now in use), or null with the array unchanged
  // when the storage cannot grow.
  T* Insert(T* position, const T& value) {
    const std::size_t index = static_cast<std::size_t>(position - Begin_);
    if (End_ == Capacity_) {
      T copy(value);  // `value` may live in the storage about to move
      if (!Grow(Capacity() + Step)) return nullptr;
      return InsertAt(index, std::move(copy));
    }
    return InsertAt(index, T(value));
  }
  T* PushBack(const T& value) { return Insert(End_, value); }

  // Removes the element at `position`, moving the later ones down by one;
  // returns the position, which now holds the element that followed.
  T* Erase(T* position) {
    for (T* p = position; p + 1 != End_; ++p) *p = std::move(p[1]);
    --End_;
    End_->~T();
    return position;
  }

  // Enlarges the storage to exactly `count` elements when `count` exceeds the
  // capacity; false when that storage cannot be had (array unchanged).
  bool Reserve(std::size_t count) { return count <= Capacity() || Grow(count); }

  // Destroys the elements and keeps the storage.
  void Clear() {
    for (T* p = Begin_; p != End_; ++p) p->~T();
    End_ = Begin_;
  }
  // Destroys the elements and frees the storage; the array is empty and holds
  // none afterwards.
  void FreeBuffer() {
    if (Begin_ == nullptr) return;
    Clear();
    ::operator delete(static_cast<void*>(Begin_));
    Begin_ = End_ = Capacity_ = nullptr;
  }

 private:
  bool Grow(std::size_t capacity) {
    if (capacity > SIZE_MAX / sizeof(T)) return false;
    T* const storage = static_cast<T*>(::operator new(capacity * sizeof(T), std::nothrow));
    if (storage == nullptr) return false;
    T* out = storage;
    for (T* p = Begin_; p != End_; ++p, ++out) {
      ::new (static_cast<void*>(out)) T(std::move(*p));
      p->~T();
    }
    if (Begin_ != nullptr) ::operator delete(static_cast<void*>(Begin_));
    Begin_ = storage;
    End_ = out;
    Capacity_ = storage + capacity;
    return true;
  }
  // Room for one more is there: shift [index, end) up by one and store.
  T* InsertAt(std::size_t index, T&& value) {
    T* const position = Begin_ + index;
    if (position == End_) {
      ::new (static_cast<void*>(End_)) T(std::move(value));
    } else {
      ::new (static_cast<void*>(End_)) T(std::move(End_[-1]));
      for (T* p = End_ - 1; p != position; --p) *p = std::move(p[-1]);
      *position = std::move(value);
    }
    ++End_;
    return position;
  }
  void CopyFrom(const growable_array& other) {
    if (other.Empty() || !Grow(other.Size())) return;
    for (const T* p = other.Begin_; p != other.End_; ++p, ++End_) ::new (static_cast<void*>(End_)) T(*p);
  }
  void Steal(growable_array& other) {
    Begin_ = other.Begin_;
    End_ = other.End_;
    Capacity_ = other.Capacity_;
    other.Begin_ = other.End_ = other.Capacity_ = nullptr;
  }

  T* Begin_ = nullptr;     // the first element
  T* End_ = nullptr;       // one past the last element
  T* Capacity_ = nullptr;  // one past the storage
};

// Frees an array's storage when it has any (also the element destructor of
// arrays of arrays).
template <class T, std::size_t Step>
inline void FreeVectorBuffer(growable_array<T, Step>& array) {
  array.FreeBuffer();
}

// 32-bit values: ids, kinds.
using dword_vector = growable_array<uint32_t, 10>;
