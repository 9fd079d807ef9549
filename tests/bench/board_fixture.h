// The board for the benchmarks: the drawing steps of the game's board, written out with the
// graphics layer's operations, for any holes and colours.
#pragma once

#include <string>

#include "platform/graphics.h"

namespace board_fixture {

struct Board {
  int h;
  int c;
  int left;

  int PegX(int k) const { return left + 10 + 20 * h + 30 * k; }
  int PinX(int i) const { return left + 10 + 20 * i; }
  int TitleCentreX() const { return left + 10 * h + 12; }
  static int RowY(int row) { return row == 0 ? 50 : 450 - 30 * row; }
  static int PaletteY(int k) { return 440 - 30 * k; }
  int BlackPinY() const { return 415 - 30 * c; }
  int WhitePinY() const { return 385 - 30 * c; }
};

inline void FilledBar(int x1, int y1, int x2, int y2, int colour) {
  SetFillStyle(SolidFill, colour);
  Bar(x1, y1, x2, y2);
}

inline void DrawPeg(int x, int y, int colour, int radius) {
  SetColor(0);
  SetFillStyle(SolidFill, colour);
  FillEllipse(x, y, radius, radius);
}

inline void DrawHoleRing(int x, int y) {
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

inline void DrawHole(int x, int y, int radius) {
  SetFillStyle(SolidFill, 14);
  SetColor(14);
  FillEllipse(x, y, radius, radius);
  if (radius == 11) {
    DrawHoleRing(x, y);
  } else {
    SetColor(13);
    SetFillStyle(SolidFill, 0);
    FillEllipse(x, y, 2, 2);
  }
}

inline void DrawPegBevel(int x, int y) {
  SetColor(7);
  Arc(x, y, 204, 338, 12);
  SetColor(8);
  Arc(x, y, 24, 155, 12);
}

inline void DrawPinBevel(int x, int y) {
  SetColor(7);
  Arc(x, y, 220, 320, 7);
  SetColor(8);
  Arc(x, y, 45, 130, 7);
}

inline void DrawExtrudedOutline(int x1, int x2, int y1, int y2) {
  SetColor(0);
  Rectangle(x1, y1, x2, y2);
  Line(x2, y1, x2 + 7, y1 + 7);
  Line(x2 + 7, y1 + 7, x2 + 7, y2 + 7);
  Line(x1, y2, x1 + 7, y2 + 7);
  Line(x1 + 7, y2 + 7, x2 + 7, y2 + 7);
  Line(x2, y2, x2 + 7, y2 + 7);
}

inline void DrawTitleButton(const Board& b, int boxColour, int textColour) {
  const int x = b.TitleCentreX();
  FilledBar(x - 30, 30, x + 30, 70, boxColour);
  SetColor(5);
  Rectangle(x - 30, 30, x + 30, 70);
  SetTextStyle(GothicFont, HorizDir, 1);
  SetColor(textColour);
  SetTextJustify(CenterText, CenterText);
  OutTextXY(x, 40, "Vorlen");
  OutTextXY(x, 60, "Kesh");
}

inline void DrawBoard(int holes, int colours) {
  const Board b{holes, colours, (640 - (50 * holes + 30)) / 2};
  const int h = holes, c = colours, l = b.left, w = 50 * holes + 30;
  FilledBar(0, 0, GetMaxX(), GetMaxY(), 11);
  SetColor(13);
  FilledBar(l, 20, l + w, 460, 14);
  for (int i = 1; i <= 6; ++i) {
    Line(l + i, 460 + i, l + w + i, 460 + i);
    Line(l + w + i, 20 + i, l + w + i, 460 + i);
  }
  DrawExtrudedOutline(l, l + w, 20, 460);

  const int a = l + 20 * h, e = l + 50 * h;
  const int frame[3][3][4] = {
      {{a + 25, 30, a + 25, 70}, {e + 23, 30, e + 23, 68}, {a + 27, 68, e + 23, 68}},
      {{a + 27, 30, a + 27, 68}, {e + 25, 30, e + 25, 70}, {a + 25, 70, e + 25, 70}},
      {{a + 26, 30, a + 26, 69}, {e + 24, 30, e + 24, 69}, {a + 26, 69, e + 24, 69}}};
  const int frameColours[3] = {8, 7, 5};
  for (int k = 0; k < 3; ++k) {
    SetColor(frameColours[k]);
    for (const auto& line : frame[k]) Line(line[0], line[1], line[2], line[3]);
  }
  DrawTitleButton(b, 14, 13);

  SetColor(7);
  Line(b.PegX(h) + 5, 90, b.PegX(h) + 5, 420);
  SetColor(8);
  Line(b.PegX(h) - 5, 90, b.PegX(h) - 5, 420);
  for (int y = 90; y <= 420; y += 30) {
    SetColor(8);
    Line(b.PinX(1), y - 5, b.PegX(h), y - 5);
    SetColor(7);
    Line(b.PinX(1), y + 5, b.PegX(h), y + 5);
    for (int k = 1; k <= h; ++k) {
      DrawHole(b.PegX(k), y, 11);
      DrawPegBevel(b.PegX(k), y);
    }
  }
  SetColor(7);
  Line(b.PinX(h) + 4, 90, b.PinX(h) + 4, 420);
  SetColor(8);
  Line(b.PinX(h) - 4, 90, b.PinX(h) - 4, 420);
  for (int y = 90; y <= 420; y += 30) {
    for (int i = 1; i <= h; ++i) {
      DrawHole(b.PinX(i), y, 7);
      DrawPinBevel(b.PinX(i), y);
    }
    SetColor(7);
    Arc(b.PegX(h), y, 338, 360, 12);
    Arc(b.PinX(1), y, 185, 218, 7);
    SetColor(8);
    Arc(b.PegX(h), y, 0, 24, 12);
    Arc(b.PinX(1), y, 130, 178, 7);
  }

  SetColor(13);
  SetTextStyle(GothicFont, HorizDir, 1);
  SetTextJustify(CenterText, CenterText);
  for (int row = 12; row >= 1; --row) OutTextXY(l + 12, Board::RowY(row) - 1, std::to_string(row));
  for (int k = 1; k <= h; ++k) OutTextXY(b.PegX(k), 445, std::to_string(k));

  SetColor(13);
  FilledBar(5, 370 - 30 * c, 45, 440, 14);
  for (int i = 1; i <= 6; ++i) {
    Line(5 + i, 440 + i, 45 + i, 440 + i);
    Line(45 + i, 370 - 30 * c + i, 45 + i, 440 + i);
  }
  DrawExtrudedOutline(5, 45, 370 - 30 * c, 440);
  for (int k = 1; k <= c; ++k) DrawPeg(25, Board::PaletteY(k), k, 10);
  DrawPeg(25, b.BlackPinY(), 0, 5);
  DrawPeg(25, b.WhitePinY(), 12, 5);
}

}  // namespace board_fixture
