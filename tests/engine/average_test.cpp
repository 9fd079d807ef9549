// Averages with three decimals, as the comparison table writes them.
#include "engine/average.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatAverage, RoundsHalfUpOnTheExactQuotientInAFieldOfTen) {
  struct Case {
    std::int64_t sum;
    std::int64_t count;
    const char* text;
  };
  // 17/16 is 1.0625, a tie that goes up to 1.063, and -17/16 goes to -1.063, so ties move away
  // from zero. 1/2000 just reaches 0.001 while 1/2001 falls short, and a negative that rounds to
  // zero loses its sign.
  const Case cases[] = {
      {5, 1, "     5.000"},
      {14, 3, "     4.667"},
      {21, 4, "     5.250"},
      {17, 16, "     1.063"},
      {1, 2000, "     0.001"},
      {1, 2001, "     0.000"},
      {0, 7, "     0.000"},
      {2, 3, "     0.667"},
      {-17, 16, "    -1.063"},
      {-1, 2001, "     0.000"},
      {123456789, 1, "123456789.000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatAverage(c.sum, c.count), c.text) << c.sum << " / " << c.count;
    EXPECT_EQ(std::string_view(AverageText(c.sum, c.count)), c.text) << c.sum << " / " << c.count;
  }
  // A width of 0 gives no padding.
  EXPECT_EQ(FormatAverage(7, 2, 0), "3.500");
}

}  // namespace
