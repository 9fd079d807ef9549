// Clock arithmetic on times of day.
#include "time_of_day.h"

std::int32_t HundredthsOfDay(std::uint16_t hour, std::uint16_t minute, std::uint16_t second,
                             std::uint16_t hundredths) {
  // Fields are summed without wrapping or range checks: 24:00:00.00 gives 8640000, equal to
  // HundredthsPerDay, not 0.
  return std::int32_t{hour} * 360000 + std::int32_t{minute} * 6000 + std::int32_t{second} * 100 +
         std::int32_t{hundredths};
}
