// The speed calibration: the runtime's delay timed by its clock.
#include "shell/calibrate.h"

#include "platform/runtime.h"
#include "platform/time_of_day.h"
#include "shell/speed.h"

void CalibrateSpeed(std::int16_t& speedFactor) {
  const std::int32_t t1 = HundredthsOfDay(GetTime());
  Delay(800);
  const std::int32_t t2 = HundredthsOfDay(GetTime());
  speedFactor = SpeedFactorForInterval(t2 - t1);
}
