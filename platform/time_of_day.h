// The time of day as the runtime's clock gives it, and its count of hundredths since midnight.
#pragma once

#include <cstdint>

constexpr std::int32_t HundredthsPerDay = 24 * 360000;

struct TimeOfDay {
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  std::uint16_t hundredths = 0;
};

// Hundredths of a second since midnight: 23:59:59.99 gives 8639999.
std::int32_t HundredthsOfDay(std::uint16_t hour, std::uint16_t minute, std::uint16_t second,
                             std::uint16_t hundredths);

inline std::int32_t HundredthsOfDay(TimeOfDay time) {
  return HundredthsOfDay(time.hour, time.minute, time.second, time.hundredths);
}
