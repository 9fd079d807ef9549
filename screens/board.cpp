// The board: a brown plate with twelve guess rows of pin and peg holes, the secret row, the title
// button and the colour column. Everything is drawn in order, later steps over earlier ones.
#include "screens/board.h"

#include <string>

#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "screens/colours.h"
#include "screens/places.h"

namespace {

using i16 = std::int16_t;
using u8 = std::uint8_t;

// The colour column's pegs and pin sources stand on this x; the title button is centred on y 50,
// between 30 and 70.
constexpr i16 PaletteColumnX = 25;
constexpr i16 TitleCentreY = 50;

// One more than PegRadius, so wiping a hole also covers the outline of a peg that stood in it.
// DrawHole tells the kinds of hole apart by this value: any other radius gives a pin hole.
constexpr u8 PegHoleRadius = 11;
constexpr u8 PinHoleRadius = 7;
// A pin hole emptied again: inside its bevel of radius 7.
constexpr u8 ClearedPinHoleRadius = 6;

i16 Coord(int value) {
  return static_cast<i16>(value);
}

// The secret-row box.
i16 SecretLeft(i16 left, u8 holes) {
  // The box reaches 12 pixels beyond the outer pegs' centres. With four holes and left 205 it runs
  // from 313 to 427, around pegs at 325 to 415.
  return Coord(left + 28 + 20 * holes);
}
i16 SecretRight(i16 left, u8 holes) {
  return Coord(left + 22 + 50 * holes);
}
// With SecretBottom, this keeps the box just inside the lines of DrawSecretFrame, so repainting
// the box leaves the frame whole.
constexpr i16 SecretTop = 30;
constexpr i16 SecretBottom = 67;

// The look of an empty peg hole: a shaded ring around a black centre.
void DrawHoleRing(i16 x, i16 y) {
  // Outside the circle the lower arc has colour 7 and the upper one colour 8; inside it they are
  // swapped. Nothing is wiped here: the caller has painted the ground.
  SetColor(7);
  Arc(x, y, 210, 330, 8);
  Arc(x, y, 10, 170, 6);
  SetColor(5);
  Circle(x, y, 7);
  SetColor(8);
  Arc(x, y, 30, 140, 8);
  Arc(x, y, 220, 320, 6);
  SetColor(13);
  SetFillStyle(SolidFill, 0);
  FillEllipse(x, y, 3, 3);
}

// Wipes a hole's place in board brown and draws it empty: a peg hole with its ring, a pin hole
// with a small black centre.
void DrawHole(i16 x, i16 y, u8 radius) {
  // FillEllipse outlines in the drawing colour and fills in the fill colour, so both are set to
  // brown, or a rim in the earlier colour would stay.
  SetFillStyle(SolidFill, 14);
  SetColor(14);
  FillEllipse(x, y, radius, radius);
  if (radius == PegHoleRadius) {
    DrawHoleRing(x, y);
  } else {
    SetColor(13);
    SetFillStyle(SolidFill, 0);
    FillEllipse(x, y, 2, 2);
  }
}

// Radius 12 lies just outside the wiped disc of 11, so emptying the hole spares the bevel. The
// arcs leave both sides open where the groove lines, 5 pixels above and below the centre, meet the
// circle: 12 times the sine of 24 degrees is about 5.
void DrawPegBevel(i16 x, i16 y) {
  SetColor(7);
  Arc(x, y, 204, 338, 12);
  SetColor(8);
  Arc(x, y, 24, 155, 12);
}

void DrawPinBevel(i16 x, i16 y) {
  SetColor(7);
  Arc(x, y, 220, 320, 7);
  SetColor(8);
  Arc(x, y, 45, 130, 7);
}

void DrawHorizontalGroove(i16 x1, i16 x2, i16 y, i16 d) {
  SetColor(8);
  Line(x1, y - d, x2, y - d);
  SetColor(7);
  Line(x1, y + d, x2, y + d);
}

void DrawVerticalGroove(i16 y1, i16 y2, i16 x, i16 d) {
  SetColor(7);
  Line(x + d, y1, x + d, y2);
  SetColor(8);
  Line(x - d, y1, x - d, y2);
}

// Closes the bevels at both ends of a row's groove.
void DrawRowEnds(i16 left, u8 holes, i16 y) {
  // The groove runs from the first pin to the last peg, so these two holes each have one side with
  // no groove. The arcs fill the gaps their bevels leave there; the gap at the right spans angle 0
  // and takes two arcs.
  const i16 lastPeg = PegX(left, holes, holes);
  const i16 firstPin = PinX(left, 1);
  SetColor(7);
  Arc(lastPeg, y, 338, 360, 12);
  Arc(firstPin, y, 185, 218, 7);
  SetColor(8);
  Arc(lastPeg, y, 0, 24, 12);
  Arc(firstPin, y, 130, 178, 7);
}

// A slab outline whose depth of 7 pixels shows toward the lower right.
void DrawExtrudedOutline(i16 x1, i16 x2, i16 y1, i16 y2) {
  SetColor(0);
  Rectangle(x1, y1, x2, y2);
  Line(x2, y1, x2 + 7, y1 + 7);
  Line(x2 + 7, y1 + 7, x2 + 7, y2 + 7);
  Line(x1, y2, x1 + 7, y2 + 7);
  Line(x1 + 7, y2 + 7, x2 + 7, y2 + 7);
  Line(x2, y2, x2 + 7, y2 + 7);
}

// A brown slab with a shadow of six lines toward the lower right and its outline.
void DrawSlab(i16 x1, i16 y1, i16 x2, i16 y2) {
  SetColor(13);
  FilledBar(x1, y1, x2, y2, 14);
  // Shifts of 1 to 6 fill the strip between the slab and the outline's far edge at 7. The outline
  // comes last, since its corner line crosses these ends.
  for (int i = 1; i <= 6; ++i) {
    Line(x1 + i, y2 + i, x2 + i, y2 + i);
    Line(x2 + i, y1 + i, x2 + i, y2 + i);
  }
  DrawExtrudedOutline(x1, x2, y1, y2);
}

// The three-line groove shaped like a U around the secret-row box.
void DrawSecretFrame(i16 left, u8 holes) {
  // The box's left edge is a + 28 and its right edge b + 22, so the frame's innermost lines, at a
  // + 27 and b + 23, just touch it.
  const int a = left + 20 * holes;
  const int b = left + 50 * holes;
  SetColor(8);
  Line(a + 25, 30, a + 25, 70);
  Line(b + 23, 30, b + 23, 68);
  Line(a + 27, 68, b + 23, 68);
  SetColor(7);
  Line(a + 27, 30, a + 27, 68);
  Line(b + 25, 30, b + 25, 70);
  Line(a + 25, 70, b + 25, 70);
  SetColor(5);
  Line(a + 26, 30, a + 26, 69);
  Line(b + 24, 30, b + 24, 69);
  Line(a + 26, 69, b + 24, 69);
}

void DrawBoardNumbers(i16 left, u8 holes) {
  SetColor(13);
  SetTextStyle(GothicFont, HorizDir, 1);
  SetTextJustify(CenterText, CenterText);
  for (int row = GuessRows; row >= 1; --row) {
    OutTextXY(left + 12, RowY(static_cast<u8>(row)) - 1, std::to_string(row));
  }
  for (int k = 1; k <= holes; ++k) {
    OutTextXY(PegX(left, holes, static_cast<u8>(k)), 445, std::to_string(k));
  }
}

// The colour column at the left screen edge: a peg of each colour and the two pin sources.
void DrawPaletteColumn(const Session& session, u8 colours) {
  // The top edge rises with the number of colours: with six it is at 190, the white pin at 205,
  // the black one at 235 and the pegs from 260 down to 410.
  DrawSlab(5, Coord(370 - 30 * colours), 45, 440);
  for (int k = 1; k <= colours; ++k) {
    DrawPeg(session, PaletteColumnX, PaletteY(static_cast<u8>(k)), static_cast<u8>(k), PegRadius);
  }
  DrawPeg(session, PaletteColumnX, BlackPinY(colours), BlackPin, PinRadius);
  DrawPeg(session, PaletteColumnX, WhitePinY(colours), WhitePin, PinRadius);
}

}  // namespace

std::uint8_t RowOfAttempt(int attempt) {
  // Counting from 0 inside the remainder keeps attempt 12 on row 12 and sends 13 to row 1; a plain
  // remainder would give 0, the secret row. Attempts must start at 1.
  return static_cast<std::uint8_t>((attempt - 1) % GuessRows + 1);
}

std::int16_t BoardLeftFor(std::uint8_t holes) {
  // The width, 50 * holes + 30, must agree with the one DrawBoard gives the slab. Four holes make
  // 230, so the left edge is 205.
  return Coord((640 - (50 * holes + 30)) / 2);
}

std::int16_t RowY(std::uint8_t row) {
  // Row 0 stands outside the formula, which puts row 1 at 420 and row 12 at 90.
  return row == 0 ? 50 : Coord(450 - 30 * row);
}

std::int16_t PegX(std::int16_t left, std::uint8_t holes, std::uint8_t k) {
  // The pegs follow the pins: the last pin is at left + 10 + 20 * holes, the first peg 30 further
  // on.
  return Coord(left + 10 + 20 * holes + 30 * k);
}

std::int16_t PinX(std::int16_t left, std::uint8_t i) {
  return Coord(left + 10 + 20 * i);
}

std::int16_t TitleCentreX(std::int16_t left, std::uint8_t holes) {
  // About halfway between the slab's left edge and the secret row's frame at left + 20 * holes +
  // 25.
  return Coord(left + 10 * holes + 12);
}

std::int16_t PaletteY(std::uint8_t k) {
  return Coord(440 - 30 * k);
}

std::int16_t BlackPinY(std::uint8_t colours) {
  return Coord(415 - 30 * colours);
}

std::int16_t WhitePinY(std::uint8_t colours) {
  return Coord(385 - 30 * colours);
}

Board Board::Centred(std::uint8_t holes, std::uint8_t colours) {
  return Board{holes, colours, BoardLeftFor(holes)};
}

Board DrawBoard(const Session& session, std::uint8_t holes, std::uint8_t colours) {
  FilledBar(0, 0, Coord(GetMaxX()), Coord(GetMaxY()), 11);
  const i16 width = Coord(50 * holes + 30);
  const Board board = Board::Centred(holes, colours);
  const i16 left = board.left;

  DrawSlab(left, 20, Coord(left + width), 460);

  DrawSecretFrame(left, holes);
  DrawTitleButton(board, 14, 13);

  const i16 firstPin = PinX(left, 1);
  const i16 lastPin = PinX(left, holes);
  const i16 lastPeg = PegX(left, holes, holes);
  // Grooves are drawn before the holes they pass through: each DrawHole wipes its disc, so the
  // lines remain only between the holes.
  DrawVerticalGroove(RowY(GuessRows), RowY(1), lastPeg, 5);
  for (int row = GuessRows; row >= 1; --row) {
    const i16 y = RowY(static_cast<u8>(row));
    DrawHorizontalGroove(firstPin, lastPeg, y, 5);
    for (int k = 1; k <= holes; ++k) {
      const i16 x = PegX(left, holes, static_cast<u8>(k));
      DrawHole(x, y, PegHoleRadius);
      DrawPegBevel(x, y);
    }
  }

  DrawVerticalGroove(RowY(GuessRows), RowY(1), lastPin, 4);
  for (int row = GuessRows; row >= 1; --row) {
    const i16 y = RowY(static_cast<u8>(row));
    for (int i = 1; i <= holes; ++i) {
      const i16 x = PinX(left, static_cast<u8>(i));
      DrawHole(x, y, PinHoleRadius);
      DrawPinBevel(x, y);
    }
    // Only after the row's pins, as wiping a pin hole of radius 7 would erase the arc that closes
    // the groove there.
    DrawRowEnds(left, holes, y);
  }

  DrawBoardNumbers(left, holes);
  DrawPaletteColumn(session, colours);
  MouseWindow(10, 10, 629, 469);
  AnnounceScreen({ScreenKind::Board, holes, colours});
  return board;
}

void DrawPeg(const Session& session, std::int16_t x, std::int16_t y, std::uint8_t colour,
             std::uint8_t radius) {
  SetColor(0);
  SetFillStyle(SolidFill, colour);
  FillEllipse(x, y, radius, radius);
  // Colour 1 gives "A", colour 6 "F", in the black still set for the outline. The radius test
  // keeps letters off the answer pins.
  if (session.monochromeFlag && radius == PegRadius) {
    SetTextJustify(CenterText, CenterText);
    SetTextStyle(SmallFont, HorizDir, 6);
    OutTextXY(x + 1, y - 1, std::string(1, static_cast<char>(64 + colour)));
  }
}

void DrawSecretRow(const Session& session, const Board& board, Code code, SecretRowShows shows) {
  const i16 left = board.left;
  const u8 holes = board.holes;
  SetColor(0);
  FilledBar(SecretLeft(left, holes), SecretTop, SecretRight(left, holes), SecretBottom,
            SecretRowBoxColour);
  const i16 y = RowY(0);
  // The box has just been filled, so empty holes need only their ring. The code is read, from
  // index 1, only when pegs are shown.
  for (int k = 1; k <= holes; ++k) {
    const i16 x = PegX(left, holes, static_cast<u8>(k));
    if (shows == SecretRowShows::EmptyHoles) {
      DrawHoleRing(x, y);
    } else {
      DrawPeg(session, x, y, static_cast<u8>(code[k]), PegRadius);
    }
  }
}

void ResetSecretRow(const Board& board) {
  const i16 x1 = SecretLeft(board.left, board.holes);
  const i16 x2 = SecretRight(board.left, board.holes);
  SetColor(0);
  FilledBar(x1, SecretTop, x2, SecretBottom, 13);
  Rectangle(x1, SecretTop, x2, SecretBottom);
  Line(x1, 51, x2, 51);
}

void ClearBoardRow(const Board& board, std::uint8_t row) {
  const i16 y = RowY(row);
  for (int i = 1; i <= board.holes; ++i) {
    // Radius 6 covers a pin of radius 5 yet stays within the bevel of 7. Row 0 must not come here:
    // its pin places lie on the title button.
    DrawHole(board.PinX(static_cast<u8>(i)), y, ClearedPinHoleRadius);
    DrawHole(board.PegX(static_cast<u8>(i)), y, PegHoleRadius);
  }
}

void DrawTitleButton(const Board& board, std::uint8_t boxColour, std::uint8_t textColour) {
  const i16 x = board.TitleCentreX();
  FilledBar(Coord(x - 30), 30, Coord(x + 30), 70, boxColour);
  SetColor(5);
  Rectangle(x - 30, 30, x + 30, 70);
  SetTextStyle(GothicFont, HorizDir, 1);
  SetColor(textColour);
  SetTextJustify(CenterText, CenterText);
  OutTextXY(x, 40, "Vorlen");
  OutTextXY(x, 60, "Kesh");
}

bool TitleButtonHit(const Session& session, const Board& board) {
  // Where the press came, a tap too, however long it is held.
  const i16 x = PressX(LeftButtonMask);
  const i16 y = PressY(LeftButtonMask);
  const i16 centre = board.TitleCentreX();
  const bool hit =
      !ButtonUp(LeftButtonMask) && centre - 30 < x && x < centre + 30 && 30 < y && y < 70;
  if (hit) {
    TakePress(LeftButtonMask);
    MouseHide();
    DrawTitleButton(board, 8, 7);
    // The tone and the pressed colours last equally long, and the call blocks meanwhile.
    Sound(700);
    Delay(8 * session.speedFactor);
    NoSound();
    DrawTitleButton(board, 14, 13);
    MouseShow();
  }
  return hit;
}

ScreenPoint PalettePegPlace(int k) {
  return {PaletteColumnX, PaletteY(static_cast<u8>(k))};
}

ScreenPoint HolePlace(int holes, int k, int row) {
  const auto h = static_cast<u8>(holes);
  // This holds for a centred board only. The comparison screen has its own left edge, 235 instead
  // of 205 with four holes.
  return {PegX(BoardLeftFor(h), h, static_cast<u8>(k)), RowY(static_cast<u8>(row))};
}

ScreenPoint PinSourcePlace(int colours, bool black) {
  const auto c = static_cast<u8>(colours);
  return {PaletteColumnX, black ? BlackPinY(c) : WhitePinY(c)};
}

ScreenPoint PegShownPlace(int holes, int k, int row) {
  const ScreenPoint hole = HolePlace(holes, k, row);
  // Five pixels off the centre is inside a peg, but in an empty hole it falls between the black
  // centre and the circle of radius 7, on brown.
  return {Coord(hole.x - 5), hole.y};
}

ScreenPoint PinShownPlace(int holes, int i, int row) {
  const auto h = static_cast<u8>(holes);
  // Three pixels off the centre lies within a pin but outside an empty hole's black centre of
  // radius 2, which a black pin would otherwise match.
  return {Coord(PinX(BoardLeftFor(h), static_cast<u8>(i)) + 3), RowY(static_cast<u8>(row))};
}

ScreenPoint TitlePlace(int holes) {
  const auto h = static_cast<u8>(holes);
  return {TitleCentreX(BoardLeftFor(h), h), TitleCentreY};
}
