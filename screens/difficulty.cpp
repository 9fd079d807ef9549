// The difficulty screen: the grid of game sizes, with the sizes that the chosen activity cannot
// play greyed out.
#include "screens/difficulty.h"

#include <array>
#include <string>

#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "screens/colours.h"
#include "screens/places.h"

namespace {

struct Area {
  int left, top, right, bottom;
};

// Every size is greyed in the row of one colour and the column of one hole.
constexpr std::array<Area, 2> NeverPlayed = {{
    {80, 80, 479, 119},
    {80, 120, 119, 479},
}};

// Strategy 1 keeps a list of every code: it is offered only the sizes of at most 19 683 codes.
// Each bar greys, from the first size too large, the rest of the columns of 10, 8 and 9, 7, 6
// and 5 holes.
constexpr std::array<Area, 5> TooManyCodes = {{
    {440, 160, 479, 479},
    {360, 200, 439, 479},
    {320, 240, 359, 479},
    {280, 280, 319, 479},
    {240, 360, 279, 479},
}};

bool RunsStrategy1(MenuItem menuItem) {
  return menuItem == MenuItem::ComputerStrategy1 || menuItem == MenuItem::ComparedStrategies;
}

void Grey(const Area& area) {
  Bar(area.left, area.top, area.right, area.bottom);
}

}  // namespace

GameSize ChooseDifficulty(const Session& session, MenuItem menuItem) {
  SetViewPort(0, 0, 639, 479, true);
  ClearViewPort();
  // The header row and column stay out of reach: the pointer stops on their border line.
  MouseWindow(79, 79, 479, 479);
  AnnounceScreen({ScreenKind::Difficulty});
  SetTextStyle(GothicFont, HorizDir, 1);
  SetTextJustify(CenterText, CenterText);

  SetColor(5);
  FilledBar(80, 120, 479, 479, 8);
  SetFillStyle(SolidFill, 7);
  for (const Area& area : NeverPlayed) Grey(area);
  if (RunsStrategy1(menuItem)) {
    for (const Area& area : TooManyCodes) Grey(area);
  }

  for (int i = 1; i <= 12; ++i) {
    Line(39, 40 * i - 1, 479, 40 * i - 1);
    Line(40 * i - 1, 39, 40 * i - 1, 479);
  }

  for (int i = 1; i <= 10; ++i) {
    const std::string number = std::to_string(i);
    OutTextXY(60 + 40 * i, 60, number);
    OutTextXY(60, 60 + 40 * i, number);
  }

  SetTextStyle(TriplexFont, HorizDir, 4);
  OutTextXY(280, 20, "H o l e s");
  SetTextStyle(TriplexFont, VertDir, 4);
  OutTextXY(20, 280, "C o l o r s");
  SetTextStyle(TriplexFont, HorizDir, 3);
  OutTextXY(560, 200, "Chose");
  OutTextXY(560, 250, "difficulty");
  OutTextXY(560, 300, "level");

  std::int16_t column = 0;
  std::int16_t row = 0;
  ChooseSelectableBox(session, column, row);
  const GameSize size{static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)};
  Delay(10 * session.speedFactor);
  return size;
}

ScreenPoint SizePlace(int holes, int colours) {
  return {BoxCentre(holes), BoxCentre(colours)};
}
