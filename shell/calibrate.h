// Measuring SpeedFactor at start-up.
#pragma once

#include <cstdint>

// Times an 800 ms delay against the time of day and turns the interval into SpeedFactor.
void CalibrateSpeed(std::int16_t& speedFactor);
