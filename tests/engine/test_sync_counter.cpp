/*
 * Checks tick counters that turn the counts elapsed on a replaceable clock into ticks, and readers
 * that turn tick totals into deltas. Tests install a manual clock for a scope, move it by hand and
 * compare exact results. The fixture publishes its own engine object through g_game_system, which
 * is how a reader given just an id reaches the counter list. A counter takes its start from the
 * clock installed at that moment, so the clock has to be installed first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/game_system.h"
#include "engine/sync_counter.h"
#include "platform/clock.h"

namespace {

// A frequency that is not a multiple of the rate, as on old PC timers.
constexpr int64_t kOldTimer = 3579545;

// ---- the clock seam

TEST(ManualClock, MillisecondsFollowTheCounter) {
  manual_time_source t(kOldTimer);
  scoped_time_source installed(t);
  EXPECT_EQ(PerformanceFrequency(), kOldTimer);
  EXPECT_EQ(PerformanceCounter(), 0);
  t.Advance(kOldTimer);  // one second
  EXPECT_EQ(TickMilliseconds(), 1000u);
  for (int i = 0; i < 7; ++i) t.AdvanceMilliseconds(1);  // exact, though 1 ms is not whole counts
  EXPECT_EQ(TickMilliseconds(), 1007u);
  // Each millisecond adds 3579 counts, cut from 3579.545. Seven give 25053 counts, which is only
  // 6.99 ms, so the 1007 above could not come from dividing the counter.
  EXPECT_EQ(PerformanceCounter(), kOldTimer + 7 * (kOldTimer / 1000));
  t.SetMilliseconds(0xFFFFFFFFu);  // the tick count wraps after 49.7 days
  t.AdvanceMilliseconds(2);
  EXPECT_EQ(TickMilliseconds(), 1u);
}

TEST(ManualClock, TheEnginesMillisecondsAreTheClocks) {
  manual_time_source t;
  scoped_time_source installed(t);
  t.SetMilliseconds(0xFFFFFFF0u);
  EXPECT_EQ(ClockMilliseconds(), 0xFFFFFFF0u);
  t.AdvanceMilliseconds(0x20);
  EXPECT_EQ(ClockMilliseconds(), 0x10u) << "wraps as the clock does";
  EXPECT_EQ(ClockMilliseconds(), TickMilliseconds());
}

TEST(ManualClock, ScopeRestoresTheRealClock) {
  manual_time_source t;
  {
    scoped_time_source installed(t);
    EXPECT_EQ(PerformanceCounter(), 0);
  }
  EXPECT_GT(PerformanceFrequency(), 0);
  // The source t is still alive here, so comparing its address shows whether the inner scope
  // really took it out.
  EXPECT_NE(SetTimeSource(nullptr), &t);
}

// ---- counters

class SyncCounters : public ::testing::Test {
 protected:
  SyncCounters() : Installed_(Clock) { g_game_system = &System; }
  // Runs before the members are destroyed, so the global does not outlive System. The last test
  // relies on finding it null.
  ~SyncCounters() override { g_game_system = nullptr; }

  sync_counter_list& List() { return System.SyncCounters; }

  // Declaration order matters: Clock must exist before Installed_ installs it, and must be
  // destroyed after Installed_ has let go of it.
  manual_time_source Clock{kOldTimer};
  scoped_time_source Installed_;
  game_system System;
};

TEST_F(SyncCounters, FiftyHertzOnAnOddFrequency) {
  Clock.SetCounter(123456789);  // the counter's origin does not matter
  sync_counter c(1000, 50.0);
  EXPECT_EQ(c.CountsPerTick, 71590);  // 3579545 / 50 = 71590.9, cut toward zero
  EXPECT_EQ(c.Start, 123456789);
  EXPECT_EQ(c.GetTicks(), 0);
  Clock.Advance(71589);
  EXPECT_EQ(c.GetTicks(), 0);
  Clock.Advance(1);
  EXPECT_EQ(c.GetTicks(), 1);
  // 3579545 / 71590 leaves a remainder of 45 counts, so the result is still 50.
  Clock.SetCounter(123456789 + kOldTimer);  // exactly one second after the start
  EXPECT_EQ(c.GetTicks(), 50);
  EXPECT_EQ(c.Ticks, 50);
  // Recomputed from the start every time: a thousand seconds are 50,012 ticks, not 50,000.
  Clock.SetCounter(123456789 + 1000 * kOldTimer);
  EXPECT_EQ(c.GetTicks(), 1000 * kOldTimer / 71590);
}

TEST_F(SyncCounters, NanosecondClockGivesWholeTicks) {
  manual_time_source ns(1000000000);
  scoped_time_source installed(ns);
  sync_counter c(1, 50.0);
  EXPECT_EQ(c.CountsPerTick, 20000000);
  ns.AdvanceSeconds(2.0);
  EXPECT_EQ(c.GetTicks(), 100);
}

TEST_F(SyncCounters, TicksKeepTheLowThirtyTwoBits) {
  manual_time_source fast(1000);
  scoped_time_source installed(fast);
  sync_counter c(1, 1000.0);  // one tick per count
  // The elapsed count is 2^32 + 5; the low 32 bits are 5.
  fast.Advance((int64_t{1} << 32) + 5);
  EXPECT_EQ(c.GetTicks(), 5);
  fast.SetCounter(int64_t{0x80000000});
  EXPECT_EQ(c.GetTicks(), INT32_MIN);
}

TEST_F(SyncCounters, RatesThatWouldDivideByZero) {
  // 3579545 / 1e12 cuts to zero counts per tick, which is raised to 1, so every count becomes a
  // tick. Zero and negative rates stay at 0 ticks however far the clock moves.
  sync_counter too_fast(1, 1e12);  // faster than the counter
  sync_counter stopped(2, 0.0);
  sync_counter negative(3, -5.0);
  EXPECT_EQ(too_fast.CountsPerTick, 1);
  Clock.Advance(kOldTimer);
  EXPECT_EQ(too_fast.GetTicks(), kOldTimer);
  EXPECT_EQ(stopped.GetTicks(), 0);
  EXPECT_EQ(negative.GetTicks(), 0);
}

// The search starts at 1000 and must begin again after each hit, because the list is in creation
// order. For {1001, 1000} a single pass would step from 1000 to 1001 at the last entry and return
// an id already in use; the second pass gives 1002. Ids below 1000 do not affect the result.
TEST_F(SyncCounters, GetFreeIdRestartsTheWalk) {
  struct free_id_case {
    std::vector<uint32_t> ids;
    uint32_t free;
  };
  const free_id_case cases[] = {
      {{}, 1000},       {{1000}, 1001}, {{1000, 1002}, 1001}, {{1001, 1000}, 1002}, {{1002, 1001, 1000}, 1003},
      {{5, 999}, 1000}, {{1001}, 1000},
  };
  for (const free_id_case& c : cases) {
    List().Clear();
    for (uint32_t id : c.ids) ASSERT_TRUE(List().Add(id, 50.0));
    EXPECT_EQ(List().GetFreeId(), c.free) << c.ids.size();
  }
}

TEST_F(SyncCounters, AddRemoveAndMissingIds) {
  EXPECT_TRUE(List().Add(1000, 50.0));
  EXPECT_TRUE(List().Add(1001, 25.0));
  EXPECT_FALSE(List().Add(1000, 10.0)) << "an existing id changes nothing";
  EXPECT_EQ(List().Count(), 2u);
  EXPECT_EQ(List().Begin()->Value.CountsPerTick, 71590) << "the first counter kept its rate";
  EXPECT_EQ(List().Back()->Value.Id, 1001u) << "appended in order of creation";
  // 143181 is 3579545 / 25 cut toward zero. Five of them are 715905 counts, just 5 more than ten
  // 50 Hz ticks of 71590.
  Clock.Advance(5 * 143181);  // 5 ticks of 25 Hz, 10 of 50 Hz
  EXPECT_EQ(List().GetTicks(1000), 10);
  EXPECT_EQ(List().GetTicks(1001), 5);
  EXPECT_EQ(List().GetTicks(4242), -1);
  EXPECT_TRUE(List().Remove(1000));
  EXPECT_FALSE(List().Remove(1000));
  EXPECT_EQ(List().GetTicks(1000), -1);
  EXPECT_EQ(List().Count(), 1u);
}

TEST_F(SyncCounters, ShellStartUpSequence) {
  sync_reader activate, frame;
  for (sync_reader* reader : {&activate, &frame}) {
    // The id is not reserved by asking for it: Add has to follow before the next call, or both
    // readers would get 1000.
    const uint32_t id = List().GetFreeId();
    ASSERT_TRUE(List().Add(id, 50.0));
    EXPECT_EQ(reader->Attach(id), 0);
  }
  EXPECT_EQ(activate.CounterId, 1000u);
  EXPECT_EQ(frame.CounterId, 1001u);
  EXPECT_TRUE(List().Remove(1000));
  EXPECT_TRUE(List().Remove(1001));
  EXPECT_TRUE(List().Empty());
}

TEST_F(SyncCounters, ReadersKeepTheirOwnLastTicks) {
  ASSERT_TRUE(List().Add(1000, 50.0));
  sync_reader a, b;
  EXPECT_EQ(a.Attach(1000), 0);
  EXPECT_EQ(a.GetDelta(), 0) << "no tick boundary passed since attaching";
  Clock.Advance(3 * 71590);
  EXPECT_EQ(b.Attach(1000), 3);
  Clock.Advance(2 * 71590);
  // Each reader subtracts its own last total from the shared 5: a attached at 0, b at 3. Reading
  // also stores the new total, so a second read gives 0.
  EXPECT_EQ(a.GetDelta(), 5);
  EXPECT_EQ(b.GetDelta(), 2);
  EXPECT_EQ(a.GetDelta(), 0);
  Clock.Advance(71590 / 2);
  EXPECT_EQ(a.GetDelta(), 0);
  Clock.Advance(71590 / 2 + 1);
  EXPECT_EQ(a.GetDelta(), 1) << "half ticks are not lost between readings";
  EXPECT_EQ(a.LastTicks, 6);
}

TEST_F(SyncCounters, ReaderOfARemovedCounterJumpsToMinusOne) {
  ASSERT_TRUE(List().Add(1000, 50.0));
  sync_reader r;
  r.Attach(1000);
  Clock.Advance(7 * 71590);
  EXPECT_EQ(r.GetDelta(), 7);
  List().Remove(1000);
  // A missing id reads as -1, and the reader subtracts as usual: -1 - 7 = -8. It then stores -1,
  // so the jump is seen once and later deltas are 0.
  EXPECT_EQ(r.GetDelta(), -1 - 7);
  EXPECT_EQ(r.LastTicks, -1);
  EXPECT_EQ(r.GetDelta(), 0);
  sync_reader missing;
  EXPECT_EQ(missing.Attach(77), -1);
}

TEST_F(SyncCounters, DeltaWrapsAroundThirtyTwoBits) {
  manual_time_source fast(1000);
  scoped_time_source installed(fast);
  ASSERT_TRUE(List().Add(1000, 1000.0));
  sync_reader r;
  // The counter started at 0 with one tick per count, so the total goes from 2147483645 to
  // 2147483650, which reads as -2147483646. The difference is still 5 when taken modulo 2^32.
  fast.SetCounter(INT32_MAX - 2);
  r.Attach(1000);
  fast.Advance(5);  // the tick count passes INT32_MAX and turns negative
  EXPECT_EQ(r.GetDelta(), 5);
}

// A plain TEST, since the fixture would set the global. Attach stores -1, so the next delta is -1
// - (-1) = 0.
TEST(SyncReader, WithoutAnEngineObjectReadsMinusOne) {
  ASSERT_EQ(g_game_system, nullptr);
  sync_reader r;
  EXPECT_EQ(r.Attach(1000), -1);
  EXPECT_EQ(r.GetDelta(), 0);
}

}  // namespace
