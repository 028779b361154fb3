#include "world/object_handles.h"

#include <gtest/gtest.h>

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
  }
  void TearDown() override {
    g_memory_system.object_handles = saved_;
    g_memory_system.handle_stamp = saved_stamp_;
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
  object_handles::Release(0);                  // harmless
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

}  // namespace
