/*
 * Checks both conversions of manual_time_source, counts to milliseconds and milliseconds to
 * counts, against tables of precomputed results. Each row starts a new clock at its own frequency,
 * advances it once and reads it back, so no rounding carries over between rows.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// The expected values were worked out with the whole product in 128 bits,
// truncated toward zero and cut down to the result's width: the conversions
// must agree with that at counts and frequencies where 64 bits overflow.

TEST(ManualClock, MillisecondsOfLargeCountsAsTheWholeProductGives) {
  const struct {
    const char* Name;
    int64_t Frequency;
    int64_t Counts;
    // The result wraps at 32 bits. In the first row 17280000000000000 counts at 1 GHz are
    // 17280000000 ms, and less 4 times 2^32 that leaves 100130816. Going back 999 ms gives 2^32 -
    // 999 = 4294966297.
    uint32_t Milliseconds;
  } rows[] = {
      {"200 days at 1 GHz", 1000000000, 17280000000000000, 100130816u},
      {"the largest count at 1 GHz", 1000000000, kMax, 2077252342u},
      {"the smallest count at 1 GHz", 1000000000, kMin, 2217714954u},
      {"the largest count on an old timer", 3579545, kMax, 68464241u},
      {"2^62 and a bit at 2.4 GHz", 2400000000, 4611686018427400249, 1685459699u},
      {"far back at 10 MHz", 10000000, -1152921504606846983, 1951633140u},
      {"one count a second", 1, kMax, 4294966296u},
      {"seven counts a second", 7, kMax - 3, 3067833211u},
      {"one count short of a second at the largest frequency", kMax, kMax - 1, 999u},
      {"a remainder whose product overflows", kMax / 1000 + 1, kMax / 1000, 999u},
      {"back almost a second at 2^62", int64_t{1} << 62, -((int64_t{1} << 62) - 1), 4294966297u},
      {"one count short of a second at 1 PHz", 1000000000000000, 999999999999999, 999u},
  };
  for (const auto& row : rows) {
    // EXPECT_EQ carries on after a failure, so the row's name is needed to tell which one failed.
    SCOPED_TRACE(row.Name);
    manual_time_source t(row.Frequency);
    t.Advance(row.Counts);
    EXPECT_EQ(t.Milliseconds(), row.Milliseconds);
  }
}

TEST(ManualClock, CountsOfManyMillisecondsAsTheWholeProductGives) {
  const struct {
    const char* Name;
    int64_t Frequency;
    uint32_t Milliseconds;
    int64_t Counts;
  } rows[] = {
      {"49.7 days at 1 GHz", 1000000000, 0xFFFFFFFFu, 4294967295000000},
      {"49.7 days on an old timer", 3579545, 0xFFFFFFFFu, 15374028705980},
      {"a day at 2.4 GHz", 2400000000, 86400000u, 207360000000000},
      {"49.7 days at the largest frequency wrap", kMax, 0xFFFFFFFFu, -6502477285986911912},
      {"a second just past the remainder limit", kMax / 1000 + 1, 1000u, 9223372036854776},
      {"49.7 days below a count a millisecond", 999, 0xFFFFFFFFu, 4290672327},
      {"less than a count", 1, 999u, 0},
      {"one count and a bit", 1001, 1u, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    manual_time_source t(row.Frequency);
    t.AdvanceMilliseconds(row.Milliseconds);
    EXPECT_EQ(t.Counter(), row.Counts);
    // Reading the milliseconds back from the counts would lose time: 1 ms at 1001 Hz is 1 count,
    // which converts to 0 ms. The clock must still report the 1 ms it was advanced by.
    EXPECT_EQ(t.Milliseconds(), row.Milliseconds) << "the milliseconds move exactly";
  }
}

}  // namespace
