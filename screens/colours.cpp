// The game's palette, its user fonts, FilledBar and ChooseBox.
#include "screens/colours.h"

#include <array>

#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "screens/places.h"

namespace {

// The EGA values of palette entries 1 to 14.
constexpr std::array<int, 14> GamePalette = {4, 62, 1, 46, 52, 2, 56, 7, 5, 3, 16, 63, 32, 20};

constexpr int SelectableBox = 8;
constexpr int UnavailableBox = 7;
constexpr int BorderColour = 5;
constexpr int FlashColour = 12;

}  // namespace

void SetGamePalette() {
  // The array counts from 0 and the palette entries from 1, so entry 14 takes the element at index
  // 13.
  for (int entry = 1; entry <= 14; ++entry) SetPalette(entry, GamePalette[entry - 1]);
}

void InstallFonts() {
  constexpr std::array<const char*, UserFontCount> Names = {"scri", "bold", "lcom", "tscr"};
  for (std::size_t font = 0; font < UserFontCount; ++font) {
    UserFontNumbers[font] = static_cast<std::int16_t>(InstallUserFont(Names[font]));
  }
}

void FilledBar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, int colour) {
  SetFillStyle(SolidFill, colour);
  Bar(x1, y1, x2, y2);
}

void ChooseBox(const Session& session, bool& selectable, std::int16_t& column, std::int16_t& row) {
  MouseShow();
  while (ButtonUp(LeftButtonMask)) {
  }
  // Where the press came, however short it was.
  const std::int16_t x = PressX(LeftButtonMask);
  const std::int16_t y = PressY(LeftButtonMask);
  selectable = false;
  // The pointer must be gone before the pixel is read, or its own image could be taken for the
  // box's colour.
  MouseHide();
  const int colour = GetPixel(x, y);
  selectable = colour == SelectableBox;
  // A press at x 95 gives column 1, whose box fills 80 to 118; pixel 119 is left for the border
  // line.
  column = static_cast<std::int16_t>((x - 40) / 40);
  row = static_cast<std::int16_t>((y - 40) / 40);
  // A press on a border line skips the flash and stays unselectable, since its colour is not 8.
  if (colour != BorderColour) {
    const std::int16_t left = static_cast<std::int16_t>(40 * column + 40);
    const std::int16_t top = static_cast<std::int16_t>(40 * row + 40);
    FilledBar(left, top, static_cast<std::int16_t>(left + 38), static_cast<std::int16_t>(top + 38),
              FlashColour);
    Sound(selectable ? 700 : 400);
    Delay(8 * session.speedFactor);
    // The flash has covered the box, so its resting colour is painted again, chosen by the result.
    FilledBar(left, top, static_cast<std::int16_t>(left + 38), static_cast<std::int16_t>(top + 38),
              selectable ? SelectableBox : UnavailableBox);
    NoSound();
  }
  // Without this wait, a caller that loops could take the same press for its next click.
  while (PressHeld(LeftButtonMask)) {
  }
}

void ChooseSelectableBox(const Session& session, std::int16_t& column, std::int16_t& row) {
  bool selectable = false;
  // Rejected clicks also overwrite column and row; only the values of the last click, on a
  // selectable box, reach the caller.
  do {
    ChooseBox(session, selectable, column, row);
  } while (!selectable);
}

std::int16_t BoxCentre(int index) {
  return static_cast<std::int16_t>(40 * index + 60);
}
