// The program-wide state that the screens and modes share, set up once at start-up.
#pragma once

#include <cstdint>
#include <vector>

// The unit of every pause, tone and animation step, in milliseconds; measured once at start-up.
extern std::int16_t SpeedFactor;

// 1 after the user picked the monochrome monitor: radius-10 pegs then carry their letters.
extern std::uint8_t MonochromeFlag;

// Room for one 21 x 21 patch of the screen, for pegs dragged and flown; allocated once when
// graphics open.
extern std::vector<std::uint8_t> ImageBuffer;
