// The runtime's random numbers.
#include "platform/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RandomGenerator, TheSameSeedGivesTheSameNumbers) {
  RandomGenerator a(42);
  RandomGenerator b(42);
  RandomGenerator c(43);
  int differences = 0;
  for (int i = 0; i < 100; ++i) {
    const int x = a.Below(1000);
    ASSERT_EQ(x, b.Below(1000));
    // Adds 1 for a different number. Unrelated numbers below 1000 agree about once in 1000 draws,
    // so 90 of 100 leaves ample room.
    differences += x != c.Below(1000);
  }
  EXPECT_GT(differences, 90);

  SeedRandom(42);
  RandomGenerator again(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(RandomBelow(10), again.Below(10));
}

TEST(RandomGenerator, IsUniformOverZeroToNMinusOne) {
  RandomGenerator random(1);
  for (int n : {1, 2, 6, 10, 99}) {
    std::vector<int> counts(n);
    // Gives each value 2000 expected hits whatever n is, so one tolerance serves all.
    const int draws = 2000 * n;
    for (int i = 0; i < draws; ++i) {
      const int x = random.Below(n);
      // Asserted, because x is an index into counts below.
      ASSERT_GE(x, 0);
      ASSERT_LT(x, n);
      ++counts[x];
    }
    for (int count : counts) EXPECT_NEAR(count, 2000, 250) << "n = " << n;
  }
}

}  // namespace
