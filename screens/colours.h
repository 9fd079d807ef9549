// Colours, fonts and the drawing helpers every screen uses: the game's palette, the user fonts,
// filled bars and the click on a grid of boxes.
#pragma once

#include <cstdint>

#include "screens/machine_state.h"
#include "screens/session.h"

// Palette entries 1 to 14 get the game's EGA values; entry 0 stays black and 15 belongs to the
// mouse cursor.
void SetGamePalette();

// Adds the user fonts "scri", "bold", "lcom" and "tscr" to the graphics library's table, in this
// order, and keeps their numbers. It comes before the fonts are linked: the library takes the
// data of a stroked font only under a name it already knows.
void InstallFonts();

// A solid bar of one colour; the fill colour stays set afterwards.
void FilledBar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, int colour);

// Waits for one left click on the 40-pixel box grid and reports it: selectable when the pixel
// under the pointer has the selectable colour 8, and the cell's column and row. Any press but one
// on a border line flashes its box with a tone. Returns after the release, pointer hidden.
void ChooseBox(const Session& session, bool& selectable, std::int16_t& column, std::int16_t& row);

// ChooseBox again and again until a click lands on a selectable box; that box's column and row.
void ChooseSelectableBox(const Session& session, std::int16_t& column, std::int16_t& row);

// The monitor-type screen: the two boxes and the sample pegs. True for the monochrome monitor.
void ChooseMonitorType(const Session& session, bool& monochrome);
