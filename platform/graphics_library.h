// The graphics layer's own state, shared by its files and by nothing else.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/stroke_font.h"

constexpr int MaxFonts = 20;
constexpr int FirstUserFont = 5;

struct GraphicsLibrary {
  Framebuffer screen;
  DrawState state;
  int error = GrOk;
  bool open = false;
  // The fonts by number, null until their image is registered (the default font is built in).
  std::array<const StrokeFontImage*, MaxFonts> fonts{};
  // The names InstallUserFont added, font FirstUserFont first.
  std::vector<std::string> userFontNames;
  bool egaVgaLinked = false;
  // Why the host could not open the screen, for GraphErrorMsg.
  std::string screenProblem;
  int registrations = 0;
  int failRegistration = 0;
  TextListener textListener;
};

// Inline, for the drawing primitives' calls of it (a guard's test, no call).
inline GraphicsLibrary& Library() {
  static GraphicsLibrary library;
  return library;
}

// Colour numbers are kept modulo 16: the screens draw with random colours up to 99, and the
// screen has 16 palette entries, so a number above 15 shows as its remainder.
inline std::uint8_t ColourIndex(int colour) {
  return static_cast<std::uint8_t>(colour & 15);
}

// The rectangle of screen pixels that drawing may touch: the viewport when it clips, else the
// screen; and the viewport's origin, to which drawing coordinates are relative.
struct ClipArea {
  int originX;
  int originY;
  int left;
  int top;
  int right;
  int bottom;

  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Inline: every pen, fill and image starts from it.
inline ClipArea CurrentClip() {
  const ViewPort& view = Library().state.view;
  ClipArea clip{view.left, view.top, 0, 0, ScreenWidth - 1, ScreenHeight - 1};
  if (view.clip) {
    clip.left = std::max(clip.left, view.left);
    clip.top = std::max(clip.top, view.top);
    clip.right = std::min(clip.right, view.right);
    clip.bottom = std::min(clip.bottom, view.bottom);
  }
  return clip;
}

// Bar in `colour` (its palette index), without touching the fill style: for the library's own
// drawing.
void FillArea(int left, int top, int right, int bottom, std::uint8_t colour);

// The pixels of Bresenham's line from (x1, y1) to (x2, y2), both ends included.
template <class Visit>
void ForEachLinePixel(int x1, int y1, int x2, int y2, Visit visit) {
  const int dx = x2 > x1 ? x2 - x1 : x1 - x2;
  const int dy = y2 > y1 ? y1 - y2 : y2 - y1;
  const int stepX = x1 < x2 ? 1 : -1;
  const int stepY = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    visit(x1, y1);
    if (x1 == x2 && y1 == y2) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y1 += stepY;
    }
  }
}

// Plots the pixels of one drawing call in the current colour and write mode, in viewport
// coordinates. In exclusive-or mode it gathers them first, so that a pixel the call reaches
// twice (where two strokes meet) is flipped once.
class Pen {
 public:
  Pen();
  ~Pen();
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;

  // Inline, since a text or a line plots every pixel through it.
  void Plot(int x, int y) {
    x += clip_.originX;
    y += clip_.originY;
    if (!clip_.Contains(x, y)) return;
    const int at = y * ScreenWidth + x;
    if (xor_) {
      gathered_.push_back(at);
    } else {
      library_.screen.pixels[at] = colour_;
    }
  }
  void Line(int x1, int y1, int x2, int y2);

  // A shape of pixels kept from before: their offsets from an origin, the same as offsets into
  // the screen's rows, and the box around them.
  struct Shape {
    const std::vector<Point>& points;
    const std::vector<int>& offsets;  // dy * ScreenWidth + dx of each point
    int left;
    int top;
    int right;
    int bottom;
  };
  // Plots the shape with its origin at (x, y): a shape all inside the clip area without a test
  // for each pixel.
  void PlotShape(int x, int y, const Shape& shape) {
    const int screenX = x + clip_.originX;
    const int screenY = y + clip_.originY;
    if (!clip_.Contains(screenX + shape.left, screenY + shape.top) ||
        !clip_.Contains(screenX + shape.right, screenY + shape.bottom)) {
      for (const Point& p : shape.points) Plot(x + p.x, y + p.y);
      return;
    }
    const int at = screenY * ScreenWidth + screenX;
    if (xor_) {
      for (const int offset : shape.offsets) gathered_.push_back(at + offset);
    } else {
      // The colour in a register (a byte store may alias it), and four pixels a pass: the loop's
      // own work is most of a pixel's.
      std::uint8_t* const pixels = library_.screen.pixels.data() + at;
      const std::uint8_t colour = colour_;
      const int* offset = shape.offsets.data();
      const int* const end = offset + shape.offsets.size();
      for (; end - offset >= 4; offset += 4) {
        pixels[offset[0]] = colour;
        pixels[offset[1]] = colour;
        pixels[offset[2]] = colour;
        pixels[offset[3]] = colour;
      }
      for (; offset != end; ++offset) pixels[*offset] = colour;
    }
  }

 private:
  GraphicsLibrary& library_;
  ClipArea clip_;
  std::uint8_t colour_;
  bool xor_;
  std::vector<int> gathered_;
};

// OutTextXY drawn the plain way, every stroke of every glyph as a line, without the glyphs' pixels
// kept from one text to the next: the yardstick that OutTextXY is tested against.
void OutTextXYStrokeByStroke(int x, int y, std::string_view text);
