#include "world/object_handles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/memory_system.h"
#include "world/game_object.h"

namespace {

// Runs each test on a fresh table and stamp, and puts the program's back after.
class HandleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_memory_system.object_handles;
    saved_stamp_ = g_memory_system.handle_stamp;
    g_memory_system.object_handles.FreeBuffer();
    g_memory_system.object_handles.Reserve(1000);
    g_memory_system.handle_stamp = 1;
    object_handles::Reindex();
  }
  void TearDown() override {
    g_memory_system.object_handles = saved_;
    g_memory_system.handle_stamp = saved_stamp_;
    object_handles::Reindex();
  }
  static void AdvanceBy(uint32_t units) {
    for (uint32_t i = 0; i < units / 2; ++i) object_handles::AdvanceStamp();
  }
  static constexpr uintptr_t kLive = 0x1000;

 private:
  growable_array<uintptr_t, 100> saved_;
  uint32_t saved_stamp_ = 1;
};

TEST_F(HandleTest, FirstHandlesCountUpFromOne) {
  EXPECT_EQ(object_handles::Acquire(kLive), 1u);
  EXPECT_EQ(object_handles::Acquire(kLive + 8), 2u);
  object_handles::Release(1);
  // Released but too young: a new slot is appended.
  EXPECT_EQ(object_handles::Acquire(kLive + 16), 3u);
  EXPECT_EQ(object_handles::Get(1) & 1u, 1u);
  EXPECT_EQ(object_handles::Get(2), kLive + 8);
}

TEST_F(HandleTest, HandleZeroIsNoObject) {
  EXPECT_EQ(object_handles::Get(0), 0u);
  EXPECT_EQ(object_handles::Resolve(0), nullptr);
  EXPECT_EQ(object_handles::Get(12345), 0u);  // past the table
  object_handles::Release(0);                 // harmless
}

TEST_F(HandleTest, SlotIsReusedOnlyPastAnAgeOf1024) {
  AdvanceBy(200);
  const uint32_t s = g_memory_system.handle_stamp;
  ASSERT_EQ(s & 1u, 1u);
  const uint32_t h = object_handles::Acquire(kLive);
  object_handles::Release(h);
  AdvanceBy(1024);
  EXPECT_EQ(g_memory_system.handle_stamp, s + 1024);
  EXPECT_EQ(object_handles::Acquire(kLive + 8), h + 1);  // not old enough
  AdvanceBy(2);
  EXPECT_EQ(g_memory_system.handle_stamp, s + 1026);
  EXPECT_EQ(object_handles::Acquire(kLive + 16), h);  // reused
  EXPECT_EQ(object_handles::Get(h), kLive + 16);
}

TEST_F(HandleTest, AgeStaysRightAcrossTheWrap) {
  g_memory_system.handle_stamp = 0xFFFFFF01u;
  const uint32_t h = object_handles::Acquire(kLive);
  object_handles::Release(h);
  AdvanceBy(1024);
  EXPECT_LT(g_memory_system.handle_stamp, 0x1000u);  // wrapped
  EXPECT_EQ(object_handles::Acquire(kLive + 8), h + 1);
  AdvanceBy(2);
  EXPECT_EQ(object_handles::Acquire(kLive + 16), h);
}

TEST_F(HandleTest, TableGrowsByAHundredSlots) {
  for (int i = 0; i < 1000; ++i) object_handles::Acquire(kLive);
  EXPECT_EQ(g_memory_system.object_handles.Capacity(), 1000u);
  object_handles::Acquire(kLive);
  EXPECT_EQ(g_memory_system.object_handles.Capacity(), 1100u);
  for (int i = 0; i < 100; ++i) object_handles::Acquire(kLive);
  EXPECT_EQ(g_memory_system.object_handles.Capacity(), 1200u);
}

TEST_F(HandleTest, ObjectsTakeAndReleaseTheirHandles) {
  game_object* a = new game_object();
  game_object* b = new game_object();
  EXPECT_EQ(a->Handle, 1u);
  EXPECT_EQ(b->Handle, 2u);
  EXPECT_EQ(object_handles::Resolve(1), a);
  delete a;
  EXPECT_EQ(object_handles::Resolve(1), nullptr);
  EXPECT_EQ(object_handles::Get(1), 1u);  // the stamp at release
  delete b;
}

TEST_F(HandleTest, InsertPutsASlotInFront) {
  object_handles::Acquire(kLive);
  object_handles::Acquire(kLive + 8);
  EXPECT_TRUE(object_handles::Insert(1, kLive + 16));
  EXPECT_EQ(object_handles::Get(2), kLive + 16);
  EXPECT_EQ(object_handles::Get(3), kLive + 8);
  EXPECT_TRUE(object_handles::Insert(999, kLive + 24));  // past the end: appended
  EXPECT_EQ(object_handles::Get(4), kLive + 24);
}

// ---- Acquire against the scan

// The table as a scan from its start hands out slots: the reference that Acquire
// must agree with. It also keeps each slot's release time on a clock that never
// turns, to tell when a slot counts as young again because its age passed 2^32.
class scan_table {
 public:
  uint32_t Acquire(uintptr_t value) {
    for (std::size_t i = 0; i < Slots.size(); ++i) {
      const uintptr_t slot = Slots[i];
      if ((slot & 1u) == 0) continue;
      if (static_cast<uint32_t>(Stamp - static_cast<uint32_t>(slot)) > object_handles::kReuseAge) {
        Slots[i] = value;
        return static_cast<uint32_t>(i + 1);
      }
      if (Clock - Released[i] > object_handles::kReuseAge) ++YoungAgain;
    }
    Slots.push_back(value);
    Released.push_back(0);
    return static_cast<uint32_t>(Slots.size());
  }
  void Release(uint32_t handle) {
    Slots[handle - 1] = Stamp;
    Released[handle - 1] = Clock;
  }
  void Advance(uint32_t units) {
    Stamp += units;
    Clock += units;
  }
  void Insert(uint32_t position, uintptr_t value) {
    Slots.insert(Slots.begin() + position, value);
    Released.insert(Released.begin() + position, 0);
  }

  std::vector<uintptr_t> Slots;
  std::vector<uint64_t> Released;
  uint32_t Stamp = 1;
  uint64_t Clock = 0;
  int YoungAgain = 0;  // times the scan passed a slot whose age had gone past 2^32
};

struct handle_traffic {
  unsigned Seed;
  uint32_t FirstStamp;
  int Steps;
  int MostLive;
  int JumpEvery;   // steps between jumps of the stamp (0: none)
  bool OnlyAhead;  // the jumps never go back nor further than the index trusts
  bool Rewrites;   // slots inserted and written directly now and then
  const char* What;
};

class HandleScanTest : public HandleTest, public ::testing::WithParamInterface<handle_traffic> {};

bool SameTable(const scan_table& reference) {
  const auto& slots = g_memory_system.object_handles;
  if (slots.Size() != reference.Slots.size()) return false;
  for (std::size_t i = 0; i < slots.Size(); ++i) {
    if (slots[i] != reference.Slots[i]) return false;
  }
  return true;
}

// A world's traffic: objects made and destroyed every step, now and then a burst
// that grows the table, the stamp two units a step; and besides, jumps of the
// stamp (ahead by up to 2^30, far ahead, back), inserted slots, slots written
// directly.
TEST_P(HandleScanTest, AcquireTakesTheSlotTheScanTakes) {
  const handle_traffic& t = GetParam();
  scan_table reference;
  reference.Stamp = g_memory_system.handle_stamp = t.FirstStamp;
  object_handles::Reindex();
  std::mt19937 rng(t.Seed);
  std::vector<uint32_t> live;
  uintptr_t next_value = 0x1000;
  int acquired = 0, far_jumps = 0, near_jumps = 0, rewrites = 0;
  const uint64_t reads_before = object_handles::TableReads();
  auto acquire = [&] {
    const uintptr_t value = next_value += 8;
    const uint32_t want = reference.Acquire(value);
    const uint32_t got = object_handles::Acquire(value);
    ++acquired;
    live.push_back(got);
    return got == want;
  };
  auto release_at = [&](std::size_t k) {
    object_handles::Release(live[k]);
    reference.Release(live[k]);
    live[k] = live.back();
    live.pop_back();
  };
  for (int step = 0; step < t.Steps; ++step) {
    const int births = static_cast<int>(rng() % 4);
    for (int i = 0; i < births && static_cast<int>(live.size()) < t.MostLive; ++i) {
      ASSERT_TRUE(acquire()) << "step " << step;
    }
    const int deaths = static_cast<int>(rng() % 4);
    for (int i = 0; i < deaths && !live.empty(); ++i) release_at(rng() % live.size());
    if (rng() % 3000 == 0) {
      // A burst: many objects at once, gone again soon.
      for (int i = 0; i < 1500; ++i) ASSERT_TRUE(acquire()) << "burst at step " << step;
      while (live.size() > static_cast<std::size_t>(t.MostLive) / 2) release_at(rng() % live.size());
    }
    uint32_t units = 2;
    if (t.JumpEvery > 0 && rng() % t.JumpEvery == 0) {
      const uint32_t jumps[] = {1u << 30, 1024u, 1026u, 0x90000000u, 0u - 4000u};
      units = jumps[rng() % (t.OnlyAhead ? 3 : 5)];
      far_jumps += units > (1u << 30) ? 1 : 0;
      near_jumps += units == (1u << 30) ? 1 : 0;
    }
    reference.Advance(units);
    g_memory_system.handle_stamp += units;
    if (t.Rewrites && rng() % 5000 == 0 && !reference.Slots.empty()) {
      ++rewrites;
      // A slot put in before others, which all move up by one.
      const uint32_t position = static_cast<uint32_t>(rng() % reference.Slots.size());
      ASSERT_TRUE(object_handles::Insert(position, next_value += 8));
      reference.Insert(position, next_value);
      for (uint32_t& h : live) h += h > position ? 1 : 0;
      live.push_back(position + 1);
    }
    if (rng() % 50 == 0 && !reference.Slots.empty()) {
      // A second release of a dead slot (as a failed constructor's clean-up and
      // then its destructor do): it is young again.
      const uint32_t handle = static_cast<uint32_t>(rng() % reference.Slots.size()) + 1;
      if ((reference.Slots[handle - 1] & 1u) != 0) {
        object_handles::Release(handle);
        reference.Release(handle);
      }
    }
    if (t.Rewrites && rng() % 7000 == 0 && !live.empty()) {
      ++rewrites;
      // A slot written directly, and the index told so.
      const std::size_t k = rng() % live.size();
      g_memory_system.object_handles[live[k] - 1] = reference.Stamp;
      reference.Release(live[k]);
      object_handles::Reindex();
      live[k] = live.back();
      live.pop_back();
    }
    if (step % 5000 == 0) {
      ASSERT_TRUE(SameTable(reference)) << "step " << step;
    }
  }
  EXPECT_TRUE(SameTable(reference));
  EXPECT_GT(acquired, t.Steps);
  if (t.JumpEvery > 0) {
    EXPECT_GT(reference.YoungAgain, 0) << "slots aged past 2^32 were met";
  }
  // The table is read whole at the start, and after that only when the oldest
  // reusable slot's age turns past 2^32. (After a step back, every slot
  // released "later" turns young one after the other: no bound there.)
  if (t.OnlyAhead) {
    EXPECT_LE(object_handles::TableReads() - reads_before, 1u + near_jumps);
  } else {
    EXPECT_GT(far_jumps + rewrites, 0);
  }
}

const handle_traffic k_handle_traffic[] = {
    {1, 0xFFFF0001u, 100000, 400, 0, true, false, "WrapsOnce"},
    {2, 1, 60000, 2500, 0, true, false, "LargeTable"},
    {3, 0xFFFFFF01u, 100000, 300, 150, true, false, "TurnsAhead"},
    {4, 0xFFFFFF01u, 100000, 300, 150, false, true, "JumpsAndRewrites"},
};

INSTANTIATE_TEST_SUITE_P(Traffic, HandleScanTest, ::testing::ValuesIn(k_handle_traffic),
                         [](const ::testing::TestParamInfo<handle_traffic>& info) {
                           return std::string(info.param.What);
                         });

}  // namespace
