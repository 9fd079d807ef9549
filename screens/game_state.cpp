// The program-wide state of the screens and modes.
#include "screens/game_state.h"

std::int16_t SpeedFactor = 12;
std::uint8_t MonochromeFlag = 0;
std::vector<std::uint8_t> ImageBuffer;
GameSize CurrentGameSize;
std::int16_t BoardLeft = 0;
