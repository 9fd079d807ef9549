// Stroked text: styles, sizes, justification, drawing and measuring.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <deque>
#include <memory>

#include "platform/graphics_library.h"

namespace {

// Sizes 1 to 12 as ratios of the natural size 4. From size 3 up each size is a quarter of the
// natural size more than the one before; sizes 1 and 2 stay legible at a half and two thirds.
constexpr double SizeRatio[MaxCharSize + 1] = {1.0,      1.0 / 2,  2.0 / 3, 3.0 / 4, 1.0,
                                               5.0 / 4,  3.0 / 2,  7.0 / 4, 2.0,     9.0 / 4,
                                               10.0 / 4, 11.0 / 4, 3.0};

// std::lround, rounding halves away from zero, without the library call that it is on x86-64:
// text drawing rounds every point of every stroke. The truncation and the fraction are exact,
// so the result is lround's.
int RoundHalfAway(double value) {
  // Sizes set by the user can make points beyond any screen: those go to the library as before.
  if (!(std::abs(value) < 1e9)) return static_cast<int>(std::lround(value));
  const auto whole = static_cast<int>(value);
  const double fraction = value - whole;
  return whole + (fraction >= 0.5) - (fraction <= -0.5);
}

// The built-in default font draws with the Small font's strokes, size n being n times the
// natural size, like a font of bitmaps.
const StrokeFontImage& FontOf(int font) {
  const StrokeFontImage* image = Library().fonts[font];
  return image != nullptr ? *image : SmallFontImage;
}

const StrokeGlyph* GlyphOf(const StrokeFontImage& font, char c) {
  const int code = static_cast<unsigned char>(c);
  if (code < FirstGlyph || code > LastGlyph) return nullptr;
  return &font.glyphs[code - FirstGlyph];
}

// Where one text goes: pixels per font unit, the direction, and the screen point (in viewport
// coordinates) of the start of its baseline.
struct Layout {
  const StrokeFontImage* font;
  double scaleX;
  double scaleY;
  bool upward;
  int originX;
  int originY;

  int Advance(const StrokeGlyph& glyph) const {
    return RoundHalfAway((glyph.right - glyph.left) * scaleX);
  }

  // A point of a glyph whose pen starts `pen` pixels along the baseline.
  Point At(int pen, const StrokeGlyph& glyph, const StrokePoint& p) const {
    const int along = pen + RoundHalfAway((p.x - glyph.left) * scaleX);
    const int up = RoundHalfAway(p.y * scaleY);
    return upward ? Point{originX - up, originY - along} : Point{originX + along, originY - up};
  }
};

Layout StyleLayout() {
  const TextSettings& text = Library().state.text;
  const StrokeFontImage& font = FontOf(text.font);
  const double base = static_cast<double>(font.naturalCapPixels) / font.capHeight;
  double ratioX = SizeRatio[std::clamp(text.size, 1, MaxCharSize)];
  double ratioY = ratioX;
  if (text.size == UserCharSize) {
    ratioX = static_cast<double>(text.multX) / text.divX;
    ratioY = static_cast<double>(text.multY) / text.divY;
  } else if (text.font == DefaultFont) {
    ratioX = ratioY = text.size;
  }
  return Layout{&font, base * ratioX, base * ratioY, text.direction == VertDir, 0, 0};
}

int Width(const Layout& layout, std::string_view text) {
  int width = 0;
  for (const char c : text) {
    if (const StrokeGlyph* glyph = GlyphOf(*layout.font, c)) width += layout.Advance(*glyph);
  }
  return width;
}

int Height(const Layout& layout) {
  return RoundHalfAway(layout.font->capHeight * layout.scaleY);
}

// The layout of a text at (x, y) under the current justification: the text's box, as wide as
// TextWidth and as tall as the capitals, stands left of, centred on or right of the point, and
// above, centred on or below it; turned a quarter upward for VertDir.
Layout PlacedLayout(int x, int y, std::string_view text) {
  Layout layout = StyleLayout();
  const TextSettings& settings = Library().state.text;
  const int width = Width(layout, text);
  const int height = Height(layout);
  const auto part = [](int justify, int size) {
    return justify == CenterText ? size / 2 : justify == RightText ? size : 0;
  };
  if (layout.upward) {
    layout.originX = x + height - part(settings.horizontal, height);
    layout.originY = y + part(settings.vertical, width);
  } else {
    layout.originX = x - part(settings.horizontal, width);
    layout.originY = y + part(settings.vertical, height);
  }
  return layout;
}

// Visits every stroke segment of each character of the text, with the character's index.
template <class Visit>
void ForEachSegment(const Layout& layout, std::string_view text, Visit visit) {
  int pen = 0;
  for (std::size_t index = 0; index < text.size(); ++index) {
    const StrokeGlyph* glyph = GlyphOf(*layout.font, text[index]);
    if (glyph == nullptr) continue;
    const StrokePoint* points = layout.font->points + glyph->first;
    // A stroke of a single point is a dot.
    int strokePoints = 0;
    Point last{0, 0};
    const auto endStroke = [&] {
      if (strokePoints == 1) visit(index, last, last);
      strokePoints = 0;
    };
    for (int i = 0; i < glyph->count; ++i) {
      if (points[i].x == PenUp) {
        endStroke();
        continue;
      }
      const Point here = layout.At(pen, *glyph, points[i]);
      if (strokePoints > 0) visit(index, last, here);
      last = here;
      ++strokePoints;
    }
    endStroke();
    pen += layout.Advance(*glyph);
  }
}

// The pixels of each glyph as its strokes draw it with the pen at (0, 0), for one style. A
// glyph's points are rounded relative to its pen, and a line's pixels move with its ends, so a
// glyph drawn anywhere is these pixels moved there: each is drawn stroke by stroke only once.
class GlyphPixels {
 public:
  struct Made {
    bool done = false;
    std::vector<Point> pixels;
    std::vector<int> offsets;  // the pixels as offsets into the screen's rows
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
  };
  // The glyphs of one style: a font at one scale and direction.
  struct Style {
    const StrokeFontImage* font;
    double scaleX;
    double scaleY;
    bool upward;
    std::array<Made, 256> glyphs;
  };

  // The glyphs of the layout's style.
  Style& StyleOf(const Layout& layout) {
    for (const std::unique_ptr<Style>& style : styles_) {
      if (style->font == layout.font && style->scaleX == layout.scaleX &&
          style->scaleY == layout.scaleY && style->upward == layout.upward) {
        return *style;
      }
    }
    if (styles_.size() >= MaxStyles) styles_.clear();
    styles_.push_back(std::make_unique<Style>(
        Style{layout.font, layout.scaleX, layout.scaleY, layout.upward, {}}));
    return *styles_.back();
  }

  // The pixels of the glyph of character `code` in the style, which is the layout's.
  static const Made& Of(Style& style, const Layout& layout, int code) {
    Made& made = style.glyphs[static_cast<std::size_t>(code)];
    if (!made.done) {
      Layout atZero = layout;
      atZero.originX = 0;
      atZero.originY = 0;
      const char c = static_cast<char>(code);
      ForEachSegment(atZero, std::string_view(&c, 1), [&](std::size_t, Point from, Point to) {
        ForEachLinePixel(from.x, from.y, to.x, to.y, [&](int x, int y) {
          made.pixels.push_back(Point{x, y});
        });
      });
      // A pixel where strokes meet is drawn once: the same in either write mode, since a call
      // flips each pixel it reaches once.
      std::sort(made.pixels.begin(), made.pixels.end(),
                [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
      made.pixels.erase(std::unique(made.pixels.begin(), made.pixels.end(),
                                    [](Point a, Point b) { return a.x == b.x && a.y == b.y; }),
                        made.pixels.end());
      for (const Point& p : made.pixels) {
        made.offsets.push_back(p.y * ScreenWidth + p.x);
        made.left = std::min(made.left, p.x);
        made.top = std::min(made.top, p.y);
        made.right = std::max(made.right, p.x);
        made.bottom = std::max(made.bottom, p.y);
      }
      made.done = true;
    }
    return made;
  }

 private:
  // Styles are few (a font, a size, a direction); user sizes without end are forgotten past this.
  static constexpr std::size_t MaxStyles = 64;

  std::vector<std::unique_ptr<Style>> styles_;
};

GlyphPixels& TheGlyphPixels() {
  static GlyphPixels pixels;
  return pixels;
}

}  // namespace

void SetTextStyle(int font, int direction, int size) {
  GraphicsLibrary& g = Library();
  TextSettings& text = g.state.text;
  if (font < 0 || font >= MaxFonts || (font != DefaultFont && g.fonts[font] == nullptr)) {
    g.error = GrFontNotLinked;
    font = DefaultFont;
  }
  text.font = font;
  text.direction = direction == VertDir ? VertDir : HorizDir;
  text.size = size == UserCharSize ? UserCharSize : std::clamp(size, 1, MaxCharSize);
}

void SetUserCharSize(int multX, int divX, int multY, int divY) {
  TextSettings& text = Library().state.text;
  text.multX = std::max(multX, 0);
  text.divX = divX > 0 ? divX : 1;
  text.multY = std::max(multY, 0);
  text.divY = divY > 0 ? divY : 1;
  text.size = UserCharSize;
}

void SetTextJustify(int horizontal, int vertical) {
  TextSettings& text = Library().state.text;
  text.horizontal = std::clamp(horizontal, LeftText, RightText);
  text.vertical = std::clamp(vertical, BottomText, TopText);
}

int TextWidth(std::string_view text) {
  return Width(StyleLayout(), text);
}

int TextHeight(std::string_view) {
  return Height(StyleLayout());
}

TextArea OutTextXYInked(int x, int y, std::string_view text) {
  GraphicsLibrary& g = Library();
  if (g.textListener) {
    g.textListener(x + g.state.view.left, y + g.state.view.top, g.state.colour, text);
  }
  const Layout layout = PlacedLayout(x, y, text);
  Pen pen;
  GlyphPixels::Style& style = TheGlyphPixels().StyleOf(layout);
  const ViewPort& view = g.state.view;
  TextArea box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  int advance = 0;
  for (const char c : text) {
    const StrokeGlyph* glyph = GlyphOf(*layout.font, c);
    if (glyph == nullptr) continue;
    const int baseX = layout.upward ? layout.originX : layout.originX + advance;
    const int baseY = layout.upward ? layout.originY - advance : layout.originY;
    const GlyphPixels::Made& made = GlyphPixels::Of(style, layout, static_cast<unsigned char>(c));
    if (!made.pixels.empty()) {
      pen.PlotShape(
          baseX, baseY,
          Pen::Shape{made.pixels, made.offsets, made.left, made.top, made.right, made.bottom});
      box.left = std::min(box.left, view.left + baseX + made.left);
      box.top = std::min(box.top, view.top + baseY + made.top);
      box.right = std::max(box.right, view.left + baseX + made.right);
      box.bottom = std::max(box.bottom, view.top + baseY + made.bottom);
    }
    advance += layout.Advance(*glyph);
  }
  return box;
}

void OutTextXY(int x, int y, std::string_view text) {
  OutTextXYInked(x, y, text);
}

void OutTextXYStrokeByStroke(int x, int y, std::string_view text) {
  const Layout layout = PlacedLayout(x, y, text);
  Pen pen;
  ForEachSegment(layout, text,
                 [&](std::size_t, Point from, Point to) { pen.Line(from.x, from.y, to.x, to.y); });
}

namespace {

// A point inside one character's outline: the pixel of its largest inside region that lies
// deepest in it. Inside is decided by the even-odd rule on the character's strokes as drawn.
Point InsidePoint(const std::vector<std::pair<Point, Point>>& segments) {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (const auto& [a, b] : segments) {
    left = std::min({left, a.x, b.x});
    right = std::max({right, a.x, b.x});
    top = std::min({top, a.y, b.y});
    bottom = std::max({bottom, a.y, b.y});
  }
  --left, --top, ++right, ++bottom;
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  const auto index = [&](int x, int y) { return (y - top) * width + (x - left); };

  // 1: outline, 2: inside, 0: outside.
  std::vector<std::uint8_t> kind(width * height, 0);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      bool inside = false;
      for (const auto& [a, b] : segments) {
        if ((a.y > y) != (b.y > y) &&
            x < a.x + static_cast<double>(b.x - a.x) * (y - a.y) / (b.y - a.y)) {
          inside = !inside;
        }
      }
      if (inside) kind[index(x, y)] = 2;
    }
  }
  // The outline pixels, exactly as a line draws them.
  for (const auto& [a, b] : segments) {
    ForEachLinePixel(a.x, a.y, b.x, b.y, [&](int x, int y) { kind[index(x, y)] = 1; });
  }

  // The largest 4-connected inside region.
  std::vector<int> region(width * height, -1);
  int best = -1;
  std::size_t bestSize = 0;
  for (int start = 0; start < width * height; ++start) {
    if (kind[start] != 2 || region[start] >= 0) continue;
    std::vector<int> members{start};
    region[start] = start;
    for (std::size_t i = 0; i < members.size(); ++i) {
      const int at = members[i];
      const int x = at % width, y = at / width;
      for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        const int next = ny * width + nx;
        if (kind[next] == 2 && region[next] < 0) {
          region[next] = start;
          members.push_back(next);
        }
      }
    }
    if (members.size() > bestSize) {
      bestSize = members.size();
      best = start;
    }
  }
  if (best < 0) return Point{-1, -1};

  // Its deepest pixel: the farthest, in 4-connected steps, from every pixel outside it.
  std::vector<int> depth(width * height, -1);
  std::deque<int> queue;
  for (int at = 0; at < width * height; ++at) {
    if (region[at] != best) {
      depth[at] = 0;
      queue.push_back(at);
    }
  }
  int deepest = best;
  while (!queue.empty()) {
    const int at = queue.front();
    queue.pop_front();
    const int x = at % width, y = at / width;
    for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
      if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
      const int next = ny * width + nx;
      if (depth[next] < 0) {
        depth[next] = depth[at] + 1;
        queue.push_back(next);
        if (depth[next] > depth[deepest] || (depth[next] == depth[deepest] && next < deepest)) {
          deepest = next;
        }
      }
    }
  }
  return Point{left + deepest % width, top + deepest / width};
}

}  // namespace

std::vector<Point> TextFillPoints(int x, int y, std::string_view text) {
  const Layout layout = PlacedLayout(x, y, text);
  std::vector<std::vector<std::pair<Point, Point>>> segments(text.size());
  ForEachSegment(layout, text, [&](std::size_t index, Point from, Point to) {
    segments[index].push_back({from, to});
  });
  std::vector<Point> points;
  for (const auto& character : segments) {
    points.push_back(character.empty() ? Point{-1, -1} : InsidePoint(character));
  }
  return points;
}

TextArea TextBox(int x, int y, std::string_view text) {
  const Layout layout = PlacedLayout(x, y, text);
  const int width = Width(layout, text);
  const int height = Height(layout);
  const ViewPort& view = Library().state.view;
  const int left = view.left + layout.originX;
  const int baseline = view.top + layout.originY;
  if (layout.upward) {
    // The baseline runs up the screen from the origin; the capitals stand to its left.
    return TextArea{left - height, baseline - width, left, baseline};
  }
  return TextArea{left, baseline - height, left + width, baseline};
}

TextArea TextInkBox(int x, int y, std::string_view text) {
  const Layout layout = PlacedLayout(x, y, text);
  GlyphPixels::Style& style = TheGlyphPixels().StyleOf(layout);
  const ViewPort& view = Library().state.view;
  TextArea box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  int advance = 0;
  for (const char c : text) {
    const StrokeGlyph* glyph = GlyphOf(*layout.font, c);
    if (glyph == nullptr) continue;
    const int baseX = view.left + (layout.upward ? layout.originX : layout.originX + advance);
    const int baseY = view.top + (layout.upward ? layout.originY - advance : layout.originY);
    const GlyphPixels::Made& made = GlyphPixels::Of(style, layout, static_cast<unsigned char>(c));
    if (!made.pixels.empty()) {
      box.left = std::min(box.left, baseX + made.left);
      box.top = std::min(box.top, baseY + made.top);
      box.right = std::max(box.right, baseX + made.right);
      box.bottom = std::max(box.bottom, baseY + made.bottom);
    }
    advance += layout.Advance(*glyph);
  }
  return box;
}
