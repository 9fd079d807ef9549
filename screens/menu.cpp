// The main menu: the title banner and one box for each activity of the game.
#include "screens/menu.h"

#include <array>
#include <string_view>

#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "screens/colours.h"
#include "screens/places.h"

namespace {

// Redraws the whole menu, waits for a click and turns the clicked grid row into a menu item. The
// table below holds the labels, while the boxes are drawn from fixed coordinates, so a change to
// the items must touch both. The function giving a box's centre uses the same first row, which
// keeps aimed clicks in step with the answer.
struct MenuLine {
  std::string_view text;
  int y;
};

// In box order from the top: grid column 1, rows 3 to 9.
constexpr std::array<MenuLine, MenuItems> MenuLines = {{
    {"One Player : Computer chouses the colors", 180},
    {"Computer Plays : Strategy 1", 220},
    {"Computer Plays : Strategy 2", 260},
    {"Compared Strategies", 300},
    {"Problem solving", 340},
    {"Match", 380},
    {"Quit to DOS", 420},
}};

constexpr std::int16_t FirstItemRow = 3;

constexpr std::string_view AuthorLine =
    "by the developers of The Ultimate Vorlen Kesh - write to us through the project's issue "
    "tracker";

}  // namespace

MenuItem ChooseMenuItem(const Session& session) {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  ClearViewPort();
  MouseWindow(79, 159, 119, 439);
  AnnounceScreen({ScreenKind::Menu});

  SetColor(5);
  FilledBar(80, 160, 119, 439, 8);
  // Six lines part the bar into seven 40-pixel boxes: i = 1 draws at y = 199, i = 6 at y = 399.
  for (int i = 1; i <= 6; ++i) Line(79, 159 + 40 * i, 119, 159 + 40 * i);
  Rectangle(79, 159, 119, 439);

  // The banner, with an edge stepping up and to the right through colours 1 to 9.
  FilledBar(10, 10, 629, 70, 11);
  Rectangle(10, 10, 629, 70);
  for (int i = 1; i <= 9; ++i) {
    SetColor(i);
    Line(10 + i, 10 - i, 629 + i, 10 - i);
    Line(629 + i, 10 - i, 629 + i, 70 - i);
  }

  SetColor(2);
  SetTextJustify(CenterText, CenterText);
  SetTextStyle(FontNumber(UserFont::FontTscr), HorizDir, 4);
  OutTextXY(GetMaxX() / 2, 35, "The Ultimate Vorlen Kesh");
  SetTextStyle(SmallFont, HorizDir, 4);
  SetColor(12);
  OutTextXY(GetMaxX() / 2, 58, AuthorLine);

  SetTextJustify(LeftText, CenterText);
  SetTextStyle(TriplexFont, HorizDir, 3);
  SetColor(9);
  OutTextXY(150, 130, "Menu : Make Your Choice...");
  SetColor(6);
  for (const MenuLine& line : MenuLines) OutTextXY(150, line.y, line.text);

  UseHandCursor();
  std::int16_t column = 0;
  std::int16_t row = 0;
  ChooseSelectableBox(session, column, row);
  // Row 3 gives item 1 and row 9 item 7; the cast checks no range, so it relies on the row being
  // one of these.
  return static_cast<MenuItem>(row - FirstItemRow + 1);
}

// The inverse of the row arithmetic above: item 7 is centred on row 9.
ScreenPoint MenuItemPlace(MenuItem item) {
  return {BoxCentre(1), BoxCentre(FirstItemRow + static_cast<int>(item) - 1)};
}
