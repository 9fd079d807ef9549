// SpeedFactor: the unit of every pause, tone and animation step, in milliseconds.
#pragma once

#include <cstdint>

// The factor the game uses when the clock cannot measure the delay at all.
constexpr std::int16_t NominalSpeedFactor = 12;

// SpeedFactor from the hundredths that the calibration's delay took by the clock: 1000 div the
// interval, so 80 (a delay that keeps time) gives 12 and a delay that runs short gives more.
// An interval that spans midnight comes out negative and is counted across it; an interval of
// 0 (the clock did not move) gives the nominal factor.
std::int16_t SpeedFactorForInterval(std::int32_t hundredths);
