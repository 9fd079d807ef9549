// Where a player points to make each choice of the screens, the centres of the boxes and holes,
// and where the screens show what came of it, from the screens' own geometry. Scripts in the
// game's terms and random play aim with them, and tests look there.
#pragma once

#include <cstdint>

#include "screens/menu.h"

struct ScreenPoint {
  std::int16_t x;
  std::int16_t y;
};

// A rectangle of the screen, its edges included.
struct ScreenArea {
  std::int16_t left;
  std::int16_t top;
  std::int16_t right;
  std::int16_t bottom;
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

// Where a row of the board shows what it holds: a point of the peg in hole k, clear of the
// letter a monochrome monitor draws on it, where an empty hole shows its ring; a point of pin i,
// clear of the black centre of an empty pin hole, where an empty one shows the board's brown.
ScreenPoint PegShownPlace(int holes, int k, int row);
ScreenPoint PinShownPlace(int holes, int i, int row);

// The prompt line across the top of the screen.
ScreenArea PromptArea();
// Where the count pad shows the number entered, and where the comparison shows the number of the
// game under way.
ScreenArea CountNumberArea();
ScreenArea GameNumberArea();
