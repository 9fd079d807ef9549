// Where a player points to make each choice of the screens: the centres of the boxes and holes,
// from the screens' own geometry. Scripts in the game's terms and random play aim with them.
#pragma once

#include <cstdint>

#include "screens/menu.h"

struct ScreenPoint {
  std::int16_t x;
  std::int16_t y;
};

// The centre of the box in column or row `index` of the 40-pixel grid that ChooseBox reads.
std::int16_t BoxCentre(int index);

// The main menu's box of the item.
ScreenPoint MenuItemPlace(MenuItem item);
// The monitor-type screen's box: colour or monochrome.
ScreenPoint MonitorPlace(bool colour);
// The difficulty screen's box of `holes` holes and `colours` colours.
ScreenPoint SizePlace(int holes, int colours);
// The count pad's digit 0 to 9, and its OK box.
ScreenPoint CountDigitPlace(int digit);
ScreenPoint CountOkPlace();

// On the board of `holes` holes and `colours` colours: the colour column's peg of colour k, hole
// k of a row (0: the secret row), the pin sources, the title button.
ScreenPoint PalettePegPlace(int k);
ScreenPoint HolePlace(int holes, int k, int row);
ScreenPoint PinSourcePlace(int colours, bool black);
ScreenPoint TitlePlace(int holes);
