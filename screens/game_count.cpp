// The game-count screen of the compared strategies.
#include "screens/game_count.h"

#include <string>

#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "screens/colours.h"
#include "screens/places.h"

namespace {

constexpr std::int16_t OkRow = 10;
// The largest value an int16_t holds, so the count can be returned in one.
constexpr std::int32_t LargestCount = 32767;

// The bar that the number entered is written on, wider than the screen.
constexpr ScreenArea NumberBar = {250, 150, 679, 350};

}  // namespace

void DrawCountPad(const std::string& line1, const std::string& line2) {
  ClearViewPort();
  MouseWindow(79, 39, 119, 479);
  AnnounceScreen({ScreenKind::Count});

  SetColor(5);
  FilledBar(80, 40, 119, 479, 8);
  // Ten lines, at y = 79, 119 and so on to 439, part the column into eleven boxes 40 pixels apart.
  for (int i = 1; i <= 10; ++i) Line(79, 40 * i + 39, 119, 40 * i + 39);
  Rectangle(79, 39, 119, 479);

  SetColor(6);
  SetTextJustify(CenterText, CenterText);
  SetTextStyle(TriplexFont, HorizDir, 4);
  for (int i = 0; i <= 9; ++i) OutTextXY(150, 40 * i + 60, std::to_string(i));
  OutTextXY(155, 458, "Ok");

  SetColor(9);
  OutTextXY(GetMaxX() / 2 + 50, 60, line1);
  OutTextXY(GetMaxX() / 2 + 50, 100, line2);
}

std::int16_t AskGameCount(const Session& session, const std::string& line1,
                          const std::string& line2) {
  DrawCountPad(line1, line2);
  std::int32_t count = 0;

  // Set after DrawCountPad, which leaves its own colour, font and centring behind; each number
  // drawn in the loop relies on these settings.
  SetColor(2);
  SetTextStyle(FontNumber(UserFont::FontLcom), HorizDir, 12);
  SetTextJustify(LeftText, CenterText);
  UseHandCursor();

  std::int16_t row = 0;
  do {
    // Only the row matters, since the pad is a single column.
    std::int16_t column = 0;
    ChooseSelectableBox(session, column, row);
    if (row < OkRow) {
      // A digit's row is its value, so it is appended in decimal: 3276 then 7 gives 32767, but
      // 3276 then 8 gives 32768 and restarts at 0. The 32-bit count has room for the largest
      // result, 327679.
      count = 10 * count + row;
      if (count > LargestCount) count = 0;
      // Wipes the previous number, which the new one would otherwise overprint.
      FilledBar(NumberBar.left, NumberBar.top, NumberBar.right, NumberBar.bottom, 0);
      OutTextXY(NumberBar.left, 250, std::to_string(count));
    }
  } while (row != OkRow);
  return static_cast<std::int16_t>(count);
}

ScreenPoint CountDigitPlace(int digit) {
  return {BoxCentre(1), BoxCentre(digit)};
}

ScreenPoint CountOkPlace() {
  return {BoxCentre(1), BoxCentre(OkRow)};
}

ScreenArea CountNumberArea() {
  return {NumberBar.left, NumberBar.top, static_cast<std::int16_t>(GetMaxX()), NumberBar.bottom};
}
