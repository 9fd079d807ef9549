// The arithmetic of the speed calibration.
#include "shell/speed.h"

#include <gtest/gtest.h>

#include "platform/time_of_day.h"

namespace {

// Checks that SpeedFactorForInterval divides 1000 by the measured hundredths and drops the
// remainder, counts across midnight, and gives the nominal factor when no time passed.
TEST(SpeedFactorForInterval, IsAThousandDivTheMeasuredHundredths) {
  const std::pair<int, int> cases[] = {{80, 12},  {77, 12},  {76, 13},  {100, 10},
                                       {1, 1000}, {1000, 1}, {1001, 0}, {5000, 0}};
  for (const auto& [interval, factor] : cases) {
    EXPECT_EQ(SpeedFactorForInterval(interval), factor) << interval << " hundredths";
  }
}

TEST(SpeedFactorForInterval, CountsACalibrationAcrossAnyBoundaryOfTheClock) {
  const std::int32_t hour = HundredthsOfDay(11, 0, 0, 70) - HundredthsOfDay(10, 59, 59, 90);
  EXPECT_EQ(SpeedFactorForInterval(hour), 12);
  // This is 70 - 8639990 = -8639920; a day of 8640000 hundredths added makes it 80 again, and 1000
  // / 80 is 12.
  const std::int32_t midnight = HundredthsOfDay(0, 0, 0, 70) - HundredthsOfDay(23, 59, 59, 90);
  EXPECT_LT(midnight, 0);
  EXPECT_EQ(SpeedFactorForInterval(midnight), 12);
}

TEST(SpeedFactorForInterval, FallsBackToTheNominalFactorWhenTheClockStood) {
  EXPECT_EQ(SpeedFactorForInterval(0), NominalSpeedFactor);
  // Minus a whole day becomes 0 by the same addition.
  EXPECT_EQ(SpeedFactorForInterval(-HundredthsPerDay), NominalSpeedFactor);
}

}  // namespace
