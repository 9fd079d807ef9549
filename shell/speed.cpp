// The arithmetic of the speed calibration.
#include "speed.h"

#include "platform/time_of_day.h"

std::int16_t SpeedFactorForInterval(std::int32_t hundredths) {
  if (hundredths < 0) hundredths += HundredthsPerDay;
  if (hundredths <= 0) return NominalSpeedFactor;
  return static_cast<std::int16_t>(1000 / hundredths);
}
