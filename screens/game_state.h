// The program-wide state that the screens and modes share, set up once at start-up or once per
// game.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/code.h"

// The unit of every pause, tone and animation step, in milliseconds; measured once at start-up.
extern std::int16_t SpeedFactor;

// 1 after the user picked the monochrome monitor: radius-10 pegs then carry their letters.
extern std::uint8_t MonochromeFlag;

// Room for one 21 x 21 patch of the screen, for pegs dragged and flown; allocated once when
// graphics open.
extern std::vector<std::uint8_t> ImageBuffer;

// The size of the game being played: set by the difficulty screen, read by the board and the
// modes.
extern GameSize CurrentGameSize;

// The x origin of the board, set when the board is drawn.
extern std::int16_t BoardLeft;
