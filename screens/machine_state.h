// The machine's state as the screens see it: what stands for the memory of the original machine
// and lives as long as the program. These are the screens' only globals; what a game or the run
// of the program decides is passed along as a value (Board, Session).
#pragma once

#include <cstdint>
#include <vector>

// Room for one 21 x 21 patch of the screen, for pegs dragged and flown; allocated once when
// graphics open.
extern std::vector<std::uint8_t> ImageBuffer;

// The numbers the graphics library gave the user fonts when InstallFonts added them.
extern std::int16_t FontScri;
extern std::int16_t FontBold;
extern std::int16_t FontLcom;
extern std::int16_t FontTscr;
