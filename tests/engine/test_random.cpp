/*
 * Pins down the random generator bit for bit, along with the script of fixed values that tests can
 * place in front of it. Generator state and script are global, so the fixture resets both before
 * and after each test.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

namespace {

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RandClearScript();
    SRand(1);
  }
  void TearDown() override {
    RandClearScript();
    SRand(1);
  }
};

TEST_F(RandomTest, SequenceFromSeedOneMatchesTheFifteenBitGenerator) {
  // From seed 1 the state becomes 214013 + 2531011 = 2745024, and its upper bits, 2745024 >> 16,
  // give 41.
  EXPECT_EQ(Rand(), 41);
  EXPECT_EQ(Rand(), 18467);
  EXPECT_EQ(Rand(), 6334);
  EXPECT_EQ(Rand(), 26500);
  SRand(1);
  EXPECT_EQ(Rand(), 41);
}

TEST_F(RandomTest, ValuesStayWithinFifteenBits) {
  SRand(12345);
  for (int i = 0; i < 100000; ++i) {
    const int32_t r = Rand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, kRandMax);
  }
}

TEST_F(RandomTest, ScriptedValuesComeFirstThenTheSequenceResumes) {
  RandScript({7, 32767, 0x18000});
  EXPECT_EQ(Rand(), 7);
  EXPECT_EQ(Rand(), 32767);
  EXPECT_EQ(Rand(), 0);  // reduced to 15 bits
  EXPECT_EQ(Rand(), 41);
}

TEST_F(RandomTest, StateWordFollowsTheSequenceNotTheScript) {
  SRand(1);
  EXPECT_EQ(RandState(), 1u);
  RandScript({7});
  Rand();
  EXPECT_EQ(RandState(), 1u) << "a scripted value draws nothing";
  Rand();
  EXPECT_EQ(RandState(), 1u * 214013u + 2531011u);
  SRand(99);
  EXPECT_EQ(RandState(), 99u);
}

TEST_F(RandomTest, IntegerChoiceNeverReachesN) {
  struct row {
    int32_t r, n, want;
  };
  // The positive rows agree with r * n / 32768 rounded down: 16383 * 2 stays just below 32768 and
  // gives 0, 16384 * 2 gives 1. An n of zero or less gives 0.
  const row rows[] = {
      {0, 2, 0},       {16383, 2, 0}, {16384, 2, 1}, {32767, 2, 1},   {32767, 3, 2},
      {32767, 4, 3},   {32767, 5, 4}, {32767, 6, 5}, {32767, 18, 17}, {32767, 127, 126},
      {32766, 18, 17}, {0, 1, 0},     {32767, 1, 0}, {5, 0, 0},       {5, -3, 0},
  };
  for (const row& c : rows) {
    RandScript({c.r});
    EXPECT_EQ(RandIndex(c.n), c.want) << "r=" << c.r << " n=" << c.n;
  }
}

TEST_F(RandomTest, RandomRangeCoversBothEnds) {
  RandScript({0, 32767, 16383});
  EXPECT_FLOAT_EQ(RandomRange(-2.0f, 3.0f), -2.0f);
  // The top draw must reach the upper bound exactly.
  EXPECT_FLOAT_EQ(RandomRange(-2.0f, 3.0f), 3.0f);
  const float mid = RandomRange(0.0f, 1.0f);
  EXPECT_GT(mid, 0.49f);
  EXPECT_LT(mid, 0.51f);
}

}  // namespace
