// The machine's state as the screens see it.
#include "screens/machine_state.h"

std::vector<std::uint8_t> ImageBuffer;

std::int16_t FontScri = 0;
std::int16_t FontBold = 0;
std::int16_t FontLcom = 0;
std::int16_t FontTscr = 0;
