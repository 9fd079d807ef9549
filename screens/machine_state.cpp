// The machine's state as the screens see it.
#include "screens/machine_state.h"

std::vector<std::uint8_t> ImageBuffer;

std::array<std::int16_t, UserFontCount> UserFontNumbers{};
