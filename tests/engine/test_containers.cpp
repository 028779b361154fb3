/*
 * Tests three kinds of container: value lists whose nodes hold a value, owning lists whose
 * elements carry their own Prev and Next links, and arrays that grow by a fixed step. The list
 * tests change a list at a position and then walk it, often in both directions, because an insert
 * or erase has to repair two chains of links. The owning-list tests share the counter g_alive,
 * which their fixture sets to zero before a test and expects at zero after it. The array tests
 * look at capacity and addresses as well as contents, to show when storage is replaced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/containers.h"

namespace {

// ---- value lists

std::vector<int> Values(const value_list<int>& list) {
  std::vector<int> out;
  for (auto* n = list.Begin(); n != list.End(); n = n->Next) out.push_back(n->Value);
  return out;
}

// Follows only the Prev links, so it catches a node that is linked correctly forwards but not
// backwards.
std::vector<int> ValuesBackward(const value_list<int>& list) {
  std::vector<int> out;
  for (auto* n = list.Back(); n != list.End(); n = n->Prev) out.push_back(n->Value);
  return out;
}

TEST(ValueList, EmptyListIsItsOwnSentinel) {
  value_list<int> list;
  EXPECT_EQ(list.Begin(), list.End());
  EXPECT_EQ(list.Back(), list.End());
  EXPECT_EQ(list.Count(), 0u);
  // Stepping back from the end is defined even for an empty list, where it stays at the end; in a
  // filled list it gives the last node.
  EXPECT_EQ(list.Prev(list.End()), list.End());
  // The sentinel of a value list is the list object itself.
  EXPECT_EQ(static_cast<void*>(list.End()), static_cast<void*>(&list));
}

TEST(ValueList, InsertGoesInFrontOfThePosition) {
  value_list<int> list;
  list.Insert(list.End(), 2);
  auto* first = list.Begin();
  list.Insert(first, 1);  // in front of the first node: becomes the first
  EXPECT_EQ(list.Begin()->Value, 1);
  EXPECT_EQ(list.Begin()->Prev, list.End());
  list.Insert(list.End(), 4);  // appends
  // Back is the node 4 here, so 3 lands between 2 and 4.
  list.Insert(list.Back(), 3);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(ValuesBackward(list), (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(list.Count(), 4u);
  EXPECT_EQ(list.Back()->Next, list.End());
  EXPECT_EQ(list.Prev(list.End())->Value, 4);
}

TEST(ValueList, EraseReturnsTheFollowingPosition) {
  value_list<int> list;
  for (int i = 0; i < 5; ++i) list.PushBack(i);
  auto* n = list.Begin()->Next;  // 1
  // The erased node is gone, so a caller must go on from the returned position, not from the old
  // pointer.
  n = list.Erase(n);             // returns 2
  EXPECT_EQ(n->Value, 2);
  EXPECT_EQ(list.Erase(list.Back()), list.End());
  EXPECT_EQ(Values(list), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(ValuesBackward(list), (std::vector<int>{3, 2, 0}));
  EXPECT_EQ(list.Count(), 3u);
}

TEST(ValueList, ErasingTheOnlyNodeEmptiesTheList) {
  value_list<int> list;
  list.PushBack(7);
  EXPECT_EQ(list.Erase(list.Begin()), list.End());
  EXPECT_EQ(list.Begin(), list.End());
  EXPECT_EQ(list.Back(), list.End());
  EXPECT_EQ(list.Count(), 0u);
  list.PushBack(8);  // still usable
  EXPECT_EQ(Values(list), (std::vector<int>{8}));
}

TEST(ValueList, EraseRangeStopsAtLast) {
  value_list<int> list;
  for (int i = 0; i < 6; ++i) list.PushBack(i);
  auto* from = list.Begin()->Next;    // 1
  auto* to = from->Next->Next->Next;  // 4
  // The range is half open: 1, 2 and 3 go, while 4 stays and is returned, so the pointer to it
  // remains valid.
  EXPECT_EQ(list.EraseRange(from, to), to);
  EXPECT_EQ(Values(list), (std::vector<int>{0, 4, 5}));
  EXPECT_EQ(list.EraseRange(list.Begin(), list.Begin()), list.Begin());  // empty range
  EXPECT_EQ(list.Count(), 3u);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.Begin(), list.End());
}

TEST(ValueList, HoldsNonTrivialValues) {
  value_list<std::string> list;
  // The arguments after the position go to the value's constructor: std::string(3, 'x') gives
  // "xxx".
  list.Emplace(list.End(), 3, 'x');
  list.Insert(list.Begin(), std::string("a long string that does not fit in place"));
  EXPECT_EQ(list.Begin()->Value, "a long string that does not fit in place");
  EXPECT_EQ(list.Back()->Value, "xxx");
}  // the destructor frees both nodes (the sanitizer build checks it)

TEST(ValueList, PtrListHoldsPointers) {
  int a = 0, b = 0;
  ptr_list list;
  list.PushBack(&a);
  list.PushBack(&b);
  EXPECT_EQ(list.Begin()->Value, &a);
  EXPECT_EQ(list.Back()->Value, &b);
}

// ---- owning lists

int g_alive = 0;

// An element for node_list. Its links come directly after the virtual table pointer, and the
// sentinel's place depends on that, so a member put in front of Prev would break the layout.
class shape {
 public:
  explicit shape(int id) : Id(id) { ++g_alive; }
  // Copies the Id but not the links, so a clone starts unlinked even when its template sits in a
  // list. It must count too, as the destructor lowers g_alive for copies as well.
  shape(const shape& other) : Id(other.Id) { ++g_alive; }
  virtual ~shape() { --g_alive; }
  virtual shape* Clone() const { return new shape(*this); }
  shape* Prev = nullptr;
  shape* Next = nullptr;
  int Id;
};

class circle : public shape {
 public:
  explicit circle(int id) : shape(id) {}
  circle* Clone() const override { return new circle(*this); }
  // Counts only when the circle part is destroyed, which shows that a list deleting through a
  // shape pointer reaches the derived destructor.
  ~circle() override { ++CirclesDestroyed; }
  static int CirclesDestroyed;
};
int circle::CirclesDestroyed = 0;

// A template whose clone cannot be made.
class broken : public shape {
 public:
  broken() : shape(-1) {}
  shape* Clone() const override { return nullptr; }
};

// An element for object_list. Handle stands between the virtual table pointer and the links, so
// with padding on a 64-bit platform Prev starts two words into the object.
class game_thing {
 public:
  virtual ~game_thing() { --g_alive; }
  game_thing() { ++g_alive; }
  game_thing(const game_thing&) { ++g_alive; }
  virtual game_thing* Clone() const { return new game_thing(*this); }
  uint32_t Handle = 0;
  game_thing* Prev = nullptr;
  game_thing* Next = nullptr;
};

std::vector<int> Ids(const node_list<shape>& list) {
  std::vector<int> out;
  for (shape* s = list.Begin(); s != list.End(); s = s->Next) out.push_back(s->Id);
  return out;
}

class OwningList : public ::testing::Test {
 protected:
  void SetUp() override {
    g_alive = 0;
    circle::CirclesDestroyed = 0;
  }
  // Runs after the test body has returned, when its local lists and templates are already
  // destroyed. A positive count means a leak, a negative one a double destruction.
  void TearDown() override { EXPECT_EQ(g_alive, 0) << "objects leaked or destroyed twice"; }
};

TEST_F(OwningList, SentinelSitsOneWordBeforeTheHead) {
  node_list<shape> list;
  EXPECT_EQ(list.Begin(), list.End());
  // The sentinel is an address treated as an element, not a real object: moved back by one word,
  // its Prev and Next fall on the list's own first words. Only those links may be used through
  // End(), never Id or a virtual call.
  EXPECT_EQ(reinterpret_cast<char*>(list.End()) + sizeof(void*), reinterpret_cast<char*>(&list));
  object_list<game_thing> objects;
  EXPECT_EQ(reinterpret_cast<char*>(objects.End()) + 2 * sizeof(void*), reinterpret_cast<char*>(&objects));
}

TEST_F(OwningList, InsertCloneCopiesThroughTheVirtualClone) {
  {
    node_list<shape> list;
    const shape plain(1);
    const circle round(2);
    shape* a = list.InsertClone(list.End(), plain);
    shape* b = list.InsertClone(list.End(), round);
    // The returned pointer is the clone in the list, so changing its Id leaves the template at 1.
    list.InsertClone(list.Begin(), plain)->Id = 0;
    EXPECT_NE(a, &plain);
    EXPECT_NE(dynamic_cast<circle*>(b), nullptr) << "the clone keeps the template's class";
    EXPECT_EQ(Ids(list), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.Begin()->Prev, list.End());
    EXPECT_EQ(list.Back()->Next, list.End());
    // Two templates and three clones are alive.
    EXPECT_EQ(g_alive, 5);
  }
  EXPECT_EQ(circle::CirclesDestroyed, 2) << "the clone and the template, through the virtual destructor";
}

TEST_F(OwningList, EraseDestroysAndReturnsNext) {
  node_list<shape> list;
  for (int i = 0; i < 4; ++i) list.InsertClone(list.End(), circle(i));
  // Each temporary circle in the loop above was destroyed after being cloned, so the count starts
  // again here.
  circle::CirclesDestroyed = 0;
  shape* next = list.Erase(list.Begin()->Next);
  EXPECT_EQ(next->Id, 2);
  EXPECT_EQ(circle::CirclesDestroyed, 1);
  // Elements 2 and 3 go, which brings the count of destroyed circles from 1 to 3.
  EXPECT_EQ(list.EraseRange(next, list.End()), list.End());
  EXPECT_EQ(Ids(list), (std::vector<int>{0}));
  EXPECT_EQ(list.Count(), 1u);
  EXPECT_EQ(circle::CirclesDestroyed, 3);
}

TEST_F(OwningList, FailedCloneLeavesTheListUnchanged) {
  node_list<shape> list;
  list.InsertClone(list.End(), shape(1));
  const broken bad;
  // A null clone is reported by a null result, so callers must test the result before using it,
  // unlike the chained uses above.
  EXPECT_EQ(list.InsertClone(list.Begin(), bad), nullptr);
  EXPECT_EQ(Ids(list), (std::vector<int>{1}));
  EXPECT_EQ(list.Count(), 1u);
}

TEST_F(OwningList, AdoptAndReleaseMoveOwnership) {
  node_list<shape> list;
  shape* mine = new shape(5);
  // Adopt links the given object itself without a clone, and from then on the list would delete
  // it.
  list.Adopt(list.End(), mine);
  list.InsertClone(list.End(), shape(6));
  // Release unlinks without destroying and returns the following element, not the released one.
  // The caller owns the object again and has to delete it.
  EXPECT_EQ(list.Release(mine)->Id, 6);
  EXPECT_EQ(mine->Prev, nullptr);
  EXPECT_EQ(Ids(list), (std::vector<int>{6}));
  delete mine;
}

TEST_F(OwningList, ObjectListWalksBothWays) {
  object_list<game_thing> list;
  const game_thing original;
  for (uint32_t i = 1; i <= 3; ++i) list.InsertClone(list.End(), original)->Handle = i;
  std::vector<uint32_t> back;
  for (game_thing* o = list.Back(); o != list.End(); o = o->Prev) back.push_back(o->Handle);
  EXPECT_EQ(back, (std::vector<uint32_t>{3, 2, 1}));
  // Erasing while walking: the walk goes on with the returned position.
  for (game_thing* o = list.Begin(); o != list.End();) o = o->Handle == 2 ? list.Erase(o) : o->Next;
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.Begin()->Next, list.Back());
}

// ---- growable arrays

TEST(GrowableArray, GrowsByItsStepNeverByDoubling) {
  struct step_case {
    std::size_t inserts;
    std::size_t capacity10, capacity32, capacity100;
  };
  // From empty, capacity is the number of inserts rounded up to the step: 11 inserts give 20 with
  // step 10, 32 with step 32 and 100 with step 100.
  const step_case cases[] = {{0, 0, 0, 0},      {1, 10, 32, 100},     {10, 10, 32, 100},       {11, 20, 32, 100},
                             {33, 40, 64, 100}, {101, 110, 128, 200}, {1001, 1010, 1024, 1100}};
  for (const step_case& c : cases) {
    growable_array<int, 10> a10;
    growable_array<int, 32> a32;
    growable_array<int, 100> a100;
    for (std::size_t i = 0; i < c.inserts; ++i) {
      a10.PushBack(static_cast<int>(i));
      a32.PushBack(static_cast<int>(i));
      a100.PushBack(static_cast<int>(i));
    }
    EXPECT_EQ(a10.Capacity(), c.capacity10) << c.inserts;
    EXPECT_EQ(a32.Capacity(), c.capacity32) << c.inserts;
    EXPECT_EQ(a100.Capacity(), c.capacity100) << c.inserts;
    EXPECT_EQ(a10.Size(), c.inserts);
    for (std::size_t i = 0; i < c.inserts; ++i) ASSERT_EQ(a10[i], static_cast<int>(i));
  }
}

TEST(GrowableArray, InsertIntoFullArrayKeepsTheIndex) {
  dword_vector v;
  for (uint32_t i = 0; i < 10; ++i) v.PushBack(i * 10);
  ASSERT_EQ(v.Capacity(), 10u);
  // The array is full, so the insert replaces the storage and this pointer dangles afterwards;
  // only the returned one may be used.
  uint32_t* at = v.Begin() + 4;
  uint32_t* placed = v.Insert(at, 99);
  EXPECT_EQ(v.Capacity(), 20u);
  EXPECT_EQ(placed, v.Begin() + 4) << "the position moves to the same index in the new storage";
  const std::vector<uint32_t> want{0, 10, 20, 30, 99, 40, 50, 60, 70, 80, 90};
  EXPECT_EQ(std::vector<uint32_t>(v.Begin(), v.End()), want);
}

TEST(GrowableArray, InsertAtEndAppendsWithoutMoving) {
  dword_vector v;
  // Room for four covers both inserts below, so the address taken after two elements must still
  // hold after the third.
  v.Reserve(4);
  v.PushBack(1);
  v.PushBack(2);
  uint32_t* first = v.Begin();
  v.Insert(v.End(), 3);
  EXPECT_EQ(v.Begin(), first);
  EXPECT_EQ(std::vector<uint32_t>(v.Begin(), v.End()), (std::vector<uint32_t>{1, 2, 3}));
  v.Insert(v.Begin(), 0);
  EXPECT_EQ(std::vector<uint32_t>(v.Begin(), v.End()), (std::vector<uint32_t>{0, 1, 2, 3}));
}

TEST(GrowableArray, InsertingAnElementOfItselfWhileGrowing) {
  growable_array<std::string, 2> a;
  a.PushBack("first element, long enough to live on the heap");
  a.PushBack("second");
  // The argument refers to an element inside the full array, so its value has to survive both the
  // change of storage and the shifting of elements.
  a.Insert(a.Begin(), a[1]);  // the source moves during growth
  ASSERT_EQ(a.Size(), 3u);
  EXPECT_EQ(a[0], "second");
  EXPECT_EQ(a[1], "first element, long enough to live on the heap");
}

TEST(GrowableArray, ReserveIsExactAndNeverShrinks) {
  growable_array<int, 10> a;
  EXPECT_TRUE(a.Reserve(7));
  EXPECT_EQ(a.Capacity(), 7u);
  EXPECT_TRUE(a.Reserve(3));
  EXPECT_EQ(a.Capacity(), 7u);
  for (int i = 0; i < 8; ++i) a.PushBack(i);
  // The step is added to the present capacity, not rounded to a multiple: the eighth element does
  // not fit in 7, and 7 + 10 = 17.
  EXPECT_EQ(a.Capacity(), 17u);
  a.Clear();
  EXPECT_EQ(a.Size(), 0u);
  EXPECT_EQ(a.Capacity(), 17u) << "clearing keeps the storage";
  // Gives the storage back, which Clear does not do.
  FreeVectorBuffer(a);
  EXPECT_EQ(a.Capacity(), 0u);
  EXPECT_EQ(a.Begin(), nullptr);
  FreeVectorBuffer(a);  // nothing to free: harmless
}

TEST(GrowableArray, EraseMovesLaterElementsDown) {
  dword_vector v;
  for (uint32_t i = 0; i < 5; ++i) v.PushBack(i);
  // The following element moves into the erased slot, so the same index now holds 2.
  uint32_t* p = v.Erase(v.Begin() + 1);
  EXPECT_EQ(*p, 2u);
  uint32_t* after_last = v.Erase(v.End() - 1);
  EXPECT_EQ(after_last, v.End());
  EXPECT_EQ(std::vector<uint32_t>(v.Begin(), v.End()), (std::vector<uint32_t>{0, 2, 3}));
  EXPECT_EQ(v.Capacity(), 10u);
}

TEST(GrowableArray, RefusesImpossibleStorage) {
  growable_array<uint64_t, 10> a;
  a.PushBack(1);
  // At eight bytes each, this many elements need about twice what size_t can express. The call
  // must fail rather than wrap to a small size, and must leave the contents as they were.
  EXPECT_FALSE(a.Reserve(SIZE_MAX / 4));
  EXPECT_EQ(a.Size(), 1u);
  EXPECT_EQ(a[0], 1u);
}

TEST(GrowableArray, ArraysOfArraysCopyAndMove) {
  growable_array<dword_vector, 10> outer;
  dword_vector inner;
  inner.PushBack(5);
  for (int i = 0; i < 12; ++i) outer.PushBack(inner);  // grows once: the inner arrays move
  // Each push stored its own copy of inner, so only the last array gets a second element.
  outer[11].PushBack(6);
  EXPECT_EQ(outer[0].Size(), 1u);
  EXPECT_EQ(outer[11].Size(), 2u);
  growable_array<dword_vector, 10> copy(outer);
  // A copy is sized to the 12 elements, not to the source's capacity of 20.
  EXPECT_EQ(copy.Capacity(), 12u);
  EXPECT_NE(copy[11].Begin(), outer[11].Begin()) << "a copy holds its own storage";
  growable_array<dword_vector, 10> moved(std::move(copy));
  // Moving takes the storage over and leaves the source empty with a null start.
  EXPECT_EQ(copy.Begin(), nullptr);
  EXPECT_EQ(moved[11][1], 6u);
}

}  // namespace
