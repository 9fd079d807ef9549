// Menu items 2 and 3: the user hides a code in the secret row and the computer breaks it on the
// board with strategy 1 or 2.
#pragma once

#include <cstdint>

void ComputerPlays(std::int16_t boardLeft, std::uint8_t strategy, std::int8_t holes,
                   std::int8_t colours);
