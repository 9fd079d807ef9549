// The framebuffer, the drawing state and the drawing primitives.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <type_traits>
#include <vector>

#include "platform/graphics_library.h"

const Framebuffer& TheScreen() {
  return Library().screen;
}
const DrawState& TheDrawState() {
  return Library().state;
}

Rgb EgaToRgb(int value) {
  const auto level = [value](int strong, int weak) {
    return static_cast<std::uint8_t>(((value >> strong) & 1) * 0xaa + ((value >> weak) & 1) * 0x55);
  };
  return Rgb{level(2, 5), level(1, 4), level(0, 3)};
}

Pen::Pen()
    : library_(Library()),
      clip_(CurrentClip()),
      colour_(library_.state.colour),
      xor_(library_.state.writeMode == XorPut) {}

Pen::~Pen() {
  if (xor_ && !gathered_.empty()) {
    std::sort(gathered_.begin(), gathered_.end());
    gathered_.erase(std::unique(gathered_.begin(), gathered_.end()), gathered_.end());
    for (const int at : gathered_) library_.screen.pixels[at] ^= colour_;
  }
  ++library_.screen.changes;
}

void Pen::Line(int x1, int y1, int x2, int y2) {
  ForEachLinePixel(x1, y1, x2, y2, [this](int x, int y) { Plot(x, y); });
}

namespace {

// Rows of one length, ScreenWidth apart on the screen, filled or copied without a call for each:
// the board's pegs and the table's cells and characters are short rows. The way is chosen once
// for all the rows: two overlapping moves of 2, 4, 8 or 16 bytes up to 32 bytes, 16-byte moves
// (the last one overlapping) up to 128, and the library's own beyond.
template <class Move>
void ByRows(int rows, int length, Move move) {
  using Two = std::integral_constant<int, 2>;
  using Four = std::integral_constant<int, 4>;
  using Eight = std::integral_constant<int, 8>;
  using Sixteen = std::integral_constant<int, 16>;
  const auto pairs = [&](auto bytes) {
    for (int row = 0; row < rows; ++row) {
      move(row, 0, bytes);
      move(row, length - bytes, bytes);
    }
  };
  if (length <= 0) return;
  if (length == 1) {
    for (int row = 0; row < rows; ++row) move(row, 0, std::integral_constant<int, 1>{});
  } else if (length < 4) {
    pairs(Two{});
  } else if (length < 8) {
    pairs(Four{});
  } else if (length < 16) {
    pairs(Eight{});
  } else if (length <= 32) {
    pairs(Sixteen{});
  } else if (length <= 128) {
    for (int row = 0; row < rows; ++row) {
      for (int at = 0; at + 16 < length; at += 16) move(row, at, Sixteen{});
      move(row, length - 16, Sixteen{});
    }
  } else {
    for (int row = 0; row < rows; ++row) move(row, 0, length);
  }
}

// `rows` rows of `length` pixels from `to` on, in `value`.
void FillRows(std::uint8_t* to, int rows, int length, std::uint8_t value) {
  ByRows(rows, length, [&](int row, int at, auto bytes) {
    std::memset(to + row * ScreenWidth + at, value, static_cast<std::size_t>(bytes));
  });
}

// `rows` rows of `length` pixels from `to` on, from the rows one after the other at `from`.
void CopyRows(std::uint8_t* to, const std::uint8_t* from, int rows, int length) {
  ByRows(rows, length, [&](int row, int at, auto bytes) {
    std::memcpy(to + row * ScreenWidth + at, from + row * length + at,
                static_cast<std::size_t>(bytes));
  });
}

// The colour filled shapes fill with: none for the empty pattern, which fills in the background.
std::uint8_t FillColour() {
  const DrawState& state = Library().state;
  return state.fillPattern == EmptyFill ? 0 : state.fillColour;
}

// Fills screen rows in the fill colour, ignoring the write mode as filled shapes do.
class Filler {
 public:
  Filler() : Filler(FillColour()) {}
  explicit Filler(std::uint8_t colour)
      : library_(Library()), clip_(CurrentClip()), colour_(colour) {}
  ~Filler() { ++library_.screen.changes; }
  Filler(const Filler&) = delete;
  Filler& operator=(const Filler&) = delete;

  // Viewport coordinates, x1 <= x2.
  void Span(int y, int x1, int x2) { Rectangle(y, y, x1, x2); }
  // The rows top to bottom, x1 to x2 each (viewport coordinates, x1 <= x2, top <= bottom),
  // clipped once.
  void Rectangle(int top, int bottom, int x1, int x2) {
    const int first = std::max(top + clip_.originY, clip_.top);
    const int last = std::min(bottom + clip_.originY, clip_.bottom);
    x1 = std::max(x1 + clip_.originX, clip_.left);
    x2 = std::min(x2 + clip_.originX, clip_.right);
    if (first > last || x1 > x2) return;
    FillRows(&library_.screen.pixels[first * ScreenWidth + x1], last - first + 1, x2 - x1 + 1,
             colour_);
  }

 private:
  GraphicsLibrary& library_;
  ClipArea clip_;
  std::uint8_t colour_;
};

// The outline of an ellipse by the integer midpoint method, as offsets from the centre, one
// quadrant point at a time mirrored into all four: it passes through (±rx, 0) and (0, ±ry).
template <class Visit>
void EllipseOutline(int rx, int ry, Visit visit) {
  const auto four = [&](int x, int y) {
    visit(x, y);
    visit(-x, y);
    visit(x, -y);
    visit(-x, -y);
  };
  if (rx <= 0 || ry <= 0) {
    for (int x = 0; x <= std::max(rx, 0); ++x) four(x, 0);
    for (int y = 0; y <= std::max(ry, 0); ++y) four(0, y);
    return;
  }
  // Decision values are kept four times larger, so that they stay whole numbers.
  const std::int64_t a2 = std::int64_t{rx} * rx;
  const std::int64_t b2 = std::int64_t{ry} * ry;
  std::int64_t x = 0;
  std::int64_t y = ry;
  std::int64_t d = 4 * b2 - 4 * a2 * ry + a2;
  while (b2 * x < a2 * y) {
    four(static_cast<int>(x), static_cast<int>(y));
    if (d < 0) {
      d += 4 * b2 * (2 * x + 3);
    } else {
      d += 4 * b2 * (2 * x + 3) + 4 * a2 * (2 - 2 * y);
      --y;
    }
    ++x;
  }
  d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
  while (y >= 0) {
    four(static_cast<int>(x), static_cast<int>(y));
    if (d > 0) {
      d += 4 * a2 * (3 - 2 * y);
    } else {
      d += 4 * b2 * (2 * x + 2) + 4 * a2 * (3 - 2 * y);
      ++x;
    }
    --y;
  }
}

// Degrees counter-clockwise from 3 o'clock of an offset on the screen, whose y grows downward.
double AngleOf(int x, int y) {
  const double degrees = std::atan2(-static_cast<double>(y), x) * 180.0 / M_PI;
  return degrees < 0 ? degrees + 360 : degrees;
}

// An ellipse's outline points, each once, row by row from the top, with their angles and the
// half width of each row. The screens draw a few radii again and again, so each is made once.
struct EllipseShape {
  std::vector<Point> points;
  std::vector<double> angles;
  std::vector<int> halfWidths;  // by row, from -ry to ry
};

const EllipseShape& ShapeOf(int rx, int ry) {
  static std::map<std::pair<int, int>, EllipseShape> shapes;
  const auto [found, made] = shapes.try_emplace({rx, ry});
  EllipseShape& shape = found->second;
  if (!made) return shape;
  EllipseOutline(rx, ry, [&](int x, int y) { shape.points.push_back({x, y}); });
  std::sort(shape.points.begin(), shape.points.end(),
            [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  shape.points.erase(std::unique(shape.points.begin(), shape.points.end(),
                                 [](Point a, Point b) { return a.x == b.x && a.y == b.y; }),
                     shape.points.end());
  const int rows = std::max(ry, 0);
  shape.halfWidths.assign(2 * rows + 1, 0);
  for (const Point& p : shape.points) {
    shape.angles.push_back(AngleOf(p.x, p.y));
    int& half = shape.halfWidths[p.y + rows];
    half = std::max(half, std::abs(p.x));
  }
  return shape;
}

}  // namespace

int GetMaxX() {
  return ScreenWidth - 1;
}
int GetMaxY() {
  return ScreenHeight - 1;
}

void SetViewPort(int left, int top, int right, int bottom, bool clip) {
  GraphicsLibrary& g = Library();
  if (left < 0 || top < 0 || right >= ScreenWidth || bottom >= ScreenHeight || left > right ||
      top > bottom) {
    g.error = GrError;
    return;
  }
  g.state.view = ViewPort{left, top, right, bottom, clip};
}

void ClearViewPort() {
  GraphicsLibrary& g = Library();
  const ViewPort& view = g.state.view;
  for (int y = view.top; y <= view.bottom; ++y) {
    std::memset(&g.screen.pixels[y * ScreenWidth + view.left], 0, view.right - view.left + 1);
  }
  ++g.screen.changes;
}

void SetPalette(int entry, int value) {
  GraphicsLibrary& g = Library();
  if (entry < 0 || entry > 15) {
    g.error = GrError;
    return;
  }
  g.screen.palette[entry] = static_cast<std::uint8_t>(value & 63);
  ++g.screen.changes;
}

void SetColor(int colour) {
  Library().state.colour = ColourIndex(colour);
}
int GetColor() {
  return Library().state.colour;
}

void SetFillStyle(int pattern, int colour) {
  Library().state.fillPattern = pattern;
  Library().state.fillColour = ColourIndex(colour);
}

void SetWriteMode(int mode) {
  Library().state.writeMode = mode == XorPut ? XorPut : CopyPut;
}

void PutPixel(int x, int y, int colour) {
  GraphicsLibrary& g = Library();
  const ClipArea clip = CurrentClip();
  x += clip.originX;
  y += clip.originY;
  if (!clip.Contains(x, y)) return;
  g.screen.pixels[y * ScreenWidth + x] = ColourIndex(colour);
  ++g.screen.changes;
}

int GetPixel(int x, int y) {
  const ViewPort& view = Library().state.view;
  x += view.left;
  y += view.top;
  if (x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) return 0;
  return Library().screen.At(x, y);
}

void Line(int x1, int y1, int x2, int y2) {
  Pen().Line(x1, y1, x2, y2);
}

void Rectangle(int left, int top, int right, int bottom) {
  Pen pen;
  pen.Line(left, top, right, top);
  pen.Line(right, top, right, bottom);
  pen.Line(right, bottom, left, bottom);
  pen.Line(left, bottom, left, top);
}

void Circle(int x, int y, int radius) {
  Pen pen;
  for (const Point& p : ShapeOf(radius, radius).points) pen.Plot(x + p.x, y + p.y);
}

void Arc(int x, int y, int startAngle, int endAngle, int radius) {
  // The arc runs counter-clockwise from the start angle, over at most a full turn.
  int start = startAngle % 360;
  if (start < 0) start += 360;
  int span = endAngle - startAngle;
  if (span < 0) span = span % 360 + 360;
  if (span > 360) span = 360;
  const EllipseShape& shape = ShapeOf(radius, radius);
  // How far counter-clockwise from the start each outline point lies, and how far apart two
  // such places are going round either way.
  const auto offset = [&](std::size_t i) {
    const double d = shape.angles[i] - start;
    return d < 0 ? d + 360 : d;
  };
  const auto apart = [](double a, double b) {
    const double d = std::abs(a - b);
    return std::min(d, 360 - d);
  };
  // The outline points nearest to each end belong to the arc, so that its ends are drawn even
  // where no point lies exactly at the end angle.
  std::size_t nearestStart = 0;
  std::size_t nearestEnd = 0;
  for (std::size_t i = 1; i < shape.points.size(); ++i) {
    if (apart(offset(i), 0) < apart(offset(nearestStart), 0)) nearestStart = i;
    if (apart(offset(i), span) < apart(offset(nearestEnd), span)) nearestEnd = i;
  }
  Pen pen;
  for (std::size_t i = 0; i < shape.points.size(); ++i) {
    if (offset(i) <= span || i == nearestStart || i == nearestEnd) {
      pen.Plot(x + shape.points[i].x, y + shape.points[i].y);
    }
  }
}

void Bar(int left, int top, int right, int bottom) {
  FillArea(left, top, right, bottom, FillColour());
}

void FillArea(int left, int top, int right, int bottom, std::uint8_t colour) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  Filler filler(colour);
  filler.Rectangle(top, bottom, left, right);
}

void FillEllipse(int x, int y, int xRadius, int yRadius) {
  const EllipseShape& shape = ShapeOf(xRadius, yRadius);
  {
    // Each row is filled across the width of its outline points; the outline then covers the
    // ends in the current colour.
    Filler filler;
    const int rows = std::max(yRadius, 0);
    for (int row = -rows; row <= rows; ++row) {
      const int half = shape.halfWidths[row + rows];
      filler.Span(y + row, x - half, x + half);
    }
  }
  Pen pen;
  for (const Point& p : shape.points) pen.Plot(x + p.x, y + p.y);
}

bool InsideFilledEllipse(int dx, int dy, int xRadius, int yRadius) {
  const EllipseShape& shape = ShapeOf(xRadius, yRadius);
  const int rows = std::max(yRadius, 0);
  if (dy < -rows || dy > rows || std::abs(dx) > shape.halfWidths[dy + rows]) return false;
  return std::none_of(shape.points.begin(), shape.points.end(),
                      [&](const Point& p) { return p.x == dx && p.y == dy; });
}

void FloodFill(int x, int y, int border) {
  GraphicsLibrary& g = Library();
  const ClipArea clip = CurrentClip();
  x += clip.originX;
  y += clip.originY;
  const std::uint8_t stop = ColourIndex(border);
  if (!clip.Contains(x, y) || g.screen.At(x, y) == stop) return;
  const std::uint8_t colour = g.state.fillPattern == EmptyFill ? 0 : g.state.fillColour;

  // Scanline fill over a map of reached pixels, so that pixels already in the fill colour do
  // not stop it.
  std::vector<bool> reached(ScreenWidth * ScreenHeight);
  const auto open = [&](int px, int py) {
    return clip.Contains(px, py) && !reached[py * ScreenWidth + px] && g.screen.At(px, py) != stop;
  };
  std::vector<Point> seeds{{x, y}};
  while (!seeds.empty()) {
    const Point seed = seeds.back();
    seeds.pop_back();
    if (!open(seed.x, seed.y)) continue;
    int left = seed.x;
    int right = seed.x;
    while (open(left - 1, seed.y)) --left;
    while (open(right + 1, seed.y)) ++right;
    for (int px = left; px <= right; ++px) {
      reached[seed.y * ScreenWidth + px] = true;
      g.screen.pixels[seed.y * ScreenWidth + px] = colour;
    }
    // A seed for every run of open pixels above and below the span.
    for (const int row : {seed.y - 1, seed.y + 1}) {
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        const bool isOpen = open(px, row);
        if (isOpen && !inRun) seeds.push_back({px, row});
        inRun = isOpen;
      }
    }
  }
  ++g.screen.changes;
}

unsigned ImageSize(int left, int top, int right, int bottom) {
  const unsigned width = static_cast<unsigned>(std::abs(right - left) + 1);
  const unsigned height = static_cast<unsigned>(std::abs(bottom - top) + 1);
  return 4 + width * height;
}

void GetImage(int left, int top, int right, int bottom, void* buffer) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  bytes[0] = static_cast<std::uint8_t>(width & 0xff);
  bytes[1] = static_cast<std::uint8_t>(width >> 8);
  bytes[2] = static_cast<std::uint8_t>(height & 0xff);
  bytes[3] = static_cast<std::uint8_t>(height >> 8);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      bytes[4 + row * width + column] =
          static_cast<std::uint8_t>(GetPixel(left + column, top + row));
    }
  }
}

void PutImage(int left, int top, const void* buffer, int mode) {
  GraphicsLibrary& g = Library();
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  const int width = bytes[0] | bytes[1] << 8;
  const int height = bytes[2] | bytes[3] << 8;
  const ClipArea clip = CurrentClip();
  const bool copy = mode != XorPut && mode != OrPut && mode != AndPut && mode != NotPut;
  const int screenLeft = clip.originX + left;
  const int screenTop = clip.originY + top;
  if (copy && width > 0 && height > 0 && clip.Contains(screenLeft, screenTop) &&
      clip.Contains(screenLeft + width - 1, screenTop + height - 1)) {
    // All of it inside the clip area: a row at a time.
    CopyRows(&g.screen.pixels[screenTop * ScreenWidth + screenLeft], bytes + 4, height, width);
    ++g.screen.changes;
    return;
  }
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const int x = clip.originX + left + column;
      const int y = clip.originY + top + row;
      if (!clip.Contains(x, y)) continue;
      std::uint8_t& pixel = g.screen.pixels[y * ScreenWidth + x];
      const std::uint8_t source = bytes[4 + row * width + column];
      switch (mode) {
        case XorPut:
          pixel ^= source;
          break;
        case OrPut:
          pixel |= source;
          break;
        case AndPut:
          pixel &= source;
          break;
        case NotPut:
          pixel = static_cast<std::uint8_t>(~source & 15);
          break;
        default:
          pixel = source;
          break;
      }
    }
  }
  ++g.screen.changes;
}
