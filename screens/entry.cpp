// Code entry, answers and peg flight: what the user places on the board and what the computer
// flies there. Every press is judged by the colour under the pointer.
#include "screens/entry.h"

#include <cstdlib>

#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "screens/board.h"
#include "screens/machine_state.h"
#include "screens/messages.h"

namespace {

using i16 = std::int16_t;
using u8 = std::uint8_t;

// The colour column's pieces stand at this x.
constexpr i16 ColumnX = 25;

// A patch of the screen around a piece: 21 x 21 pixels centred on it.
constexpr int PatchReach = 10;

// A drop lands in a hole this close to its centre.
constexpr int DropReachX = 10;
constexpr int DropReachY = 8;

// The buffer that start-up allocates for one patch; made to fit should it not have been.
void* PatchBuffer() {
  const unsigned bytes = ImageSize(10, 10, 30, 30);
  if (ImageBuffer.size() < bytes) ImageBuffer.resize(bytes);
  return ImageBuffer.data();
}

void SavePatch(i16 x, i16 y) {
  GetImage(x - PatchReach, y - PatchReach, x + PatchReach, y + PatchReach, PatchBuffer());
}

void RestorePatch(i16 x, i16 y) {
  PutImage(x - PatchReach, y - PatchReach, PatchBuffer(), CopyPut);
}

void WaitForLeftRelease() {
  while (PressHeld(LeftButtonMask)) {
  }
}

// The colour under the pointer, read with the pointer out of the way.
int ColourUnderPointer(i16 x, i16 y) {
  MouseHide();
  const int colour = GetPixel(x, y);
  MouseShow();
  return colour;
}

bool IsPegColour(int colour) {
  return colour >= 1 && colour <= 10;
}

// The peg of the colour column whose disc, inside its outline, holds the point; 0 for none.
int PegDiscAt(const Board& board, i16 x, i16 y) {
  for (int k = 1; k <= board.colours; ++k) {
    const i16 centre = PaletteY(static_cast<u8>(k));
    if (InsideFilledEllipse(x - ColumnX, y - centre, PegRadius, PegRadius)) return k;
  }
  return 0;
}

// Follows the pointer with the peg until the left button is released, redrawing only when the
// pointer moves. (x, y) ends as the drop point, where the button was let go (where the peg was
// last drawn, unless the pointer moved on as it was let go).
void DragPeg(const Session& session, u8 colour, i16& x, i16& y) {
  do {
    x = MouseX();
    y = MouseY();
    SavePatch(x, y);
    DrawPeg(session, x, y, colour, PegRadius);
    while (PressHeld(LeftButtonMask) && MouseX() == x && MouseY() == y) {
    }
    RestorePatch(x, y);
  } while (PressHeld(LeftButtonMask));
  const MousePoint drop = ReleasePlace(LeftButtonMask);
  x = drop.x;
  y = drop.y;
}

// A press on a pin source that gives a pin: a black one below the white source's reach, or a
// white one while two or more holes are left to the blacks.
bool TakesPin(const Board& board, i16 x, i16 y, int blacks) {
  const int holes = board.holes;
  const i16 white = board.WhitePinY();
  const i16 black = board.BlackPinY();
  if (!(15 < x && x < 35 && white - 5 < y && y < black + 5)) return false;
  const int colour = ColourUnderPointer(x, y);
  if (colour == BlackPin) return y > white + 5;
  if (colour == WhitePin) return holes - blacks > 1;
  return false;
}

// Strictly inside the title button's frame, where TitleButtonHit takes a press.
bool OnTitleButton(const Board& board, i16 x, i16 y) {
  const i16 centre = board.TitleCentreX();
  return centre - 30 < x && x < centre + 30 && 30 < y && y < 70;
}

}  // namespace

std::uint8_t PegTakenAt(const Session& session, const Board& board, std::int16_t x,
                        std::int16_t y) {
  const u8 colours = board.colours;
  if (!(15 < x && x < 35 && PaletteY(colours) - 10 < y && y < PaletteY(1) + 10)) return 0;
  MouseHide();
  int colour = GetPixel(x, y);
  // A monochrome monitor's pegs carry their letters in black: a press on the letter takes the
  // peg it is drawn on, as a press anywhere inside the peg's outline does.
  if (colour == 0 && session.monochromeFlag) colour = PegDiscAt(board, x, y);
  MouseShow();
  return IsPegColour(colour) ? static_cast<u8>(colour) : 0;
}

void EnterCode(const Session& session, const Board& board, Code& code, std::uint8_t row) {
  AnnounceEntry(row);
  // Down at the start of a pass, the right button closes graphics and ends the program.
  const RightButtonEnds rightButtonEnds;
  const u8 holes = board.holes;
  UseArrowCursor();
  MouseShow();
  int placed = 0;
  while (placed < holes) {
    if (!ButtonUp(RightButtonMask)) {
      CloseGraph();
      Halt(1);
    }
    if (ButtonUp(LeftButtonMask)) continue;
    // Where the press came: a press that moves at once picks up the peg it came on.
    i16 x = PressX(LeftButtonMask);
    i16 y = PressY(LeftButtonMask);
    const u8 colour = PegTakenAt(session, board, x, y);
    if (colour == 0) {
      WaitForLeftRelease();
      continue;
    }
    MouseHide();
    const i16 startY = PressY(LeftButtonMask);
    DragPeg(session, colour, x, y);
    const i16 holeX = board.PegX(static_cast<u8>(placed + 1));
    const i16 holeY = RowY(row);
    if (std::abs(x - holeX) <= DropReachX && std::abs(y - holeY) <= DropReachY) {
      ++placed;
      DrawPeg(session, holeX, holeY, colour, PegRadius);
      code[placed] = static_cast<std::int8_t>(colour);
    } else {
      FlyPeg(session, colour, PegRadius, x, ColumnX, y, startY);
    }
    MouseShow();
  }
  MouseHide();
}

void EnterAnswer(const Session& session, const Board& board, std::uint8_t& blacks,
                 std::uint8_t& whites, std::uint8_t row) {
  const u8 holes = board.holes;
  ShowPrompt("Enter the answer ( hit Vorlen Kesh to end )");
  UseArrowCursor();
  MouseShow();
  int given = 0;
  blacks = 0;
  whites = 0;
  while (given < holes && !TitleButtonHit(session, board)) {
    if (ButtonUp(LeftButtonMask)) continue;
    const i16 x = PressX(LeftButtonMask);
    const i16 y = PressY(LeftButtonMask);
    if (TakesPin(board, x, y, blacks)) {
      MouseHide();
      const auto pin = static_cast<u8>(GetPixel(x, y));
      ++given;
      const i16 pinX = board.PinX(static_cast<u8>(given));
      FlyPeg(session, pin, PinRadius, x, pinX, y, RowY(row));
      DrawPeg(session, pinX, RowY(row), pin, PinRadius);
      ++(pin == BlackPin ? blacks : whites);
      MouseShow();
    } else if (OnTitleButton(board, x, y)) {
      // Held, it is the title button's own poll at the start of the next pass that takes it.
      continue;
    }
    WaitForLeftRelease();
  }
  MouseHide();
}

void ShowGuess(const Session& session, const Board& board, Code code, std::uint8_t row) {
  const i16 y = RowY(row);
  for (int k = 1; k <= board.holes; ++k) {
    const auto colour = static_cast<u8>(code[k]);
    const i16 x = board.PegX(static_cast<u8>(k));
    FlyPeg(session, colour, PegRadius, ColumnX, x, PaletteY(colour), y);
    DrawPeg(session, x, y, colour, PegRadius);
  }
}

void ShowAnswer(const Session& session, const Board& board, std::uint8_t blacks,
                std::uint8_t whites, std::uint8_t row) {
  const i16 y = RowY(row);
  for (int i = 1; i <= blacks + whites; ++i) {
    const bool black = i <= blacks;
    const u8 pin = black ? BlackPin : WhitePin;
    const i16 x = board.PinX(static_cast<u8>(i));
    FlyPeg(session, pin, PinRadius, ColumnX, x, black ? board.BlackPinY() : board.WhitePinY(), y);
    DrawPeg(session, x, y, pin, PinRadius);
  }
}

void FlyPeg(const Session& session, std::uint8_t colour, std::uint8_t radius, std::int32_t x0,
            std::int32_t x1, std::int32_t y0, std::int32_t y1) {
  const bool xLeads = std::llabs(std::int64_t{x1} - x0) >= std::llabs(std::int64_t{y1} - y0);
  const std::int64_t start = xLeads ? x0 : y0;
  const std::int64_t end = xLeads ? x1 : y1;
  const std::int64_t otherStart = xLeads ? y0 : x0;
  const std::int64_t otherEnd = xLeads ? y1 : x1;
  const std::int64_t step = end > start ? 1 : -1;
  for (std::int64_t cur = start; cur != end;) {
    cur += step;
    if (cur % 5 != 0) continue;
    const std::int64_t other = otherStart + (otherEnd - otherStart) * (cur - start) / (end - start);
    const auto leading = static_cast<i16>(cur);
    const auto across = static_cast<i16>(other);
    if (xLeads) {
      FlightFrame(session, leading, across, colour, radius);
    } else {
      FlightFrame(session, across, leading, colour, radius);
    }
  }
}

void FlightFrame(const Session& session, std::int16_t x, std::int16_t y, std::uint8_t colour,
                 std::uint8_t radius) {
  SavePatch(x, y);
  DrawPeg(session, x, y, colour, radius);
  Delay(session.speedFactor);
  RestorePatch(x, y);
}
