// Hundredths since midnight.
#include "platform/time_of_day.h"

#include <gtest/gtest.h>

namespace {

// Checks the conversion of times to hundredths, including a difference across the hour:
// 10:59:59.90 to 11:00:00.70 is 80.
TEST(HundredthsOfDay, CountsEveryFieldInHundredths) {
  EXPECT_EQ(HundredthsOfDay(0, 0, 0, 0), 0);
  EXPECT_EQ(HundredthsOfDay(23, 59, 59, 99), 8639999);
  EXPECT_EQ(HundredthsOfDay(1, 2, 3, 4), 360000 + 12000 + 300 + 4);
  EXPECT_EQ(HundredthsOfDay(TimeOfDay{11, 0, 0, 70}) - HundredthsOfDay(10, 59, 59, 90), 80);
}

}  // namespace
