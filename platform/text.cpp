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
Point JustifiedOrigin(int x, int y, int width, int height, bool upward) {
  const TextSettings& settings = Library().state.text;
  const auto part = [](int justify, int size) {
    return justify == CenterText ? size / 2 : justify == RightText ? size : 0;
  };
  if (upward)
    return {x + height - part(settings.horizontal, height), y + part(settings.vertical, width)};
  return {x - part(settings.horizontal, width), y + part(settings.vertical, height)};
}

Layout PlacedLayout(int x, int y, std::string_view text) {
  Layout layout = StyleLayout();
  const Point origin = JustifiedOrigin(x, y, Width(layout, text), Height(layout), layout.upward);
  layout.originX = origin.x;
  layout.originY = origin.y;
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
    bool inFont = false;  // a character the font lacks draws nothing and takes no room
    int advance = 0;      // Layout::Advance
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
    int height;  // Height of the style's layout
    std::array<Made, 256> glyphs;

    bool Is(const Layout& layout) const {
      return font == layout.font && scaleX == layout.scaleX && scaleY == layout.scaleY &&
             upward == layout.upward;
    }
    Layout At(int originX, int originY) const {
      return Layout{font, scaleX, scaleY, upward, originX, originY};
    }
  };

  // The glyphs of the layout's style.
  Style& StyleOf(const Layout& layout) {
    for (const std::unique_ptr<Style>& style : styles_) {
      if (style->Is(layout)) return *style;
    }
    if (styles_.size() >= MaxStyles) {
      styles_.clear();
      recent_ = {};
    }
    styles_.push_back(std::make_unique<Style>(
        Style{layout.font, layout.scaleX, layout.scaleY, layout.upward, Height(layout), {}}));
    return *styles_.back();
  }

  // The glyphs of the current text style: one of the few used last, most often, which is known
  // from the settings that make the style without working it out again.
  Style& Current() {
    const Key key = Key::Of(Library().state.text);
    if (recent_[lastRecent_].key == key) return *recent_[lastRecent_].style;
    for (std::size_t k = 0; k < recent_.size(); ++k) {
      if (recent_[k].key == key) {
        lastRecent_ = k;
        return *recent_[k].style;
      }
    }
    Style& style = StyleOf(StyleLayout());
    lastRecent_ = nextRecent_;
    recent_[nextRecent_] = Recent{key, &style};
    nextRecent_ = (nextRecent_ + 1) % recent_.size();
    return style;
  }

  // The pixels of the glyph of character `code` in the style.
  static const Made& Of(Style& style, int code) {
    Made& made = style.glyphs[static_cast<std::size_t>(code)];
    if (!made.done) Make(style, code, made);
    return made;
  }

 private:
  // Styles are few (a font, a size, a direction); user sizes without end are forgotten past this.
  static constexpr std::size_t MaxStyles = 64;

  // The settings that make a style, in four words: the font's image, then its number, direction
  // and size, then the user ratios (nothing unless the size is theirs). An empty key has no image.
  struct Key {
    const StrokeFontImage* image = nullptr;
    std::uint64_t style = 0;
    std::uint64_t ratiosX = 0;
    std::uint64_t ratiosY = 0;

    static Key Of(const TextSettings& text) {
      const auto pair = [](int a, int b) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32 |
               static_cast<std::uint32_t>(b);
      };
      const bool user = text.size == UserCharSize;
      return Key{&FontOf(text.font), pair(text.font, text.direction << 16 | (text.size & 0xffff)),
                 user ? pair(text.multX, text.divX) : 0, user ? pair(text.multY, text.divY) : 0};
    }
    bool operator==(const Key& other) const {
      return image == other.image && style == other.style && ratiosX == other.ratiosX &&
             ratiosY == other.ratiosY;
    }
  };

  static void Make(const Style& style, int code, Made& made) {
    const char c = static_cast<char>(code);
    const Layout atZero = style.At(0, 0);
    if (const StrokeGlyph* glyph = GlyphOf(*style.font, c)) {
      made.inFont = true;
      made.advance = atZero.Advance(*glyph);
    }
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

  struct Recent {
    Key key;
    Style* style;
  };

  std::vector<std::unique_ptr<Style>> styles_;
  std::array<Recent, 4> recent_{};
  std::size_t nextRecent_ = 0;
  std::size_t lastRecent_ = 0;
};

GlyphPixels& TheGlyphPixels() {
  static GlyphPixels pixels;
  return pixels;
}

Pen::Shape ShapeOf(const GlyphPixels::Made& made) {
  return Pen::Shape{made.pixels, made.offsets, made.left, made.top, made.right, made.bottom};
}

// Visits each character of the text at (x, y) that the font has, in the style, which is the
// current one, under the current justification: its code, its glyph's pixels and its pen.
template <class Visit>
void ForEachPen(GlyphPixels::Style& style, int x, int y, std::string_view text, Visit visit) {
  int width = 0;
  for (const char c : text) width += GlyphPixels::Of(style, static_cast<unsigned char>(c)).advance;
  const Point origin = JustifiedOrigin(x, y, width, style.height, style.upward);
  int advance = 0;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    const GlyphPixels::Made& made = GlyphPixels::Of(style, code);
    if (!made.inFont) continue;
    visit(code, made, style.upward ? origin.x : origin.x + advance,
          style.upward ? origin.y - advance : origin.y);
    advance += made.advance;
  }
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

void OutTextXY(int x, int y, std::string_view text) {
  TellTextWritten(x, y, text);
  Pen pen;
  ForEachPen(TheGlyphPixels().Current(), x, y, text,
             [&](unsigned char, const GlyphPixels::Made& made, int penX, int penY) {
               if (!made.pixels.empty()) pen.PlotShape(penX, penY, ShapeOf(made));
             });
}

void TellTextWritten(int x, int y, std::string_view text) {
  const GraphicsLibrary& g = Library();
  if (g.textListener) {
    g.textListener(x + g.state.view.left, y + g.state.view.top, g.state.colour, text);
  }
}

namespace {

// The box of nothing.
constexpr TextArea NoArea{INT_MAX, INT_MAX, INT_MIN, INT_MIN};

// A character of the style with its pen at (penX, penY).
PlacedCharacter Placed(const GlyphPixels::Made& made, unsigned char code, int penX, int penY) {
  if (made.pixels.empty()) return PlacedCharacter{code, penX, penY, NoArea};
  const ViewPort& view = Library().state.view;
  return PlacedCharacter{code, penX, penY,
                         TextArea{view.left + penX + made.left, view.top + penY + made.top,
                                  view.left + penX + made.right, view.top + penY + made.bottom}};
}

// The box of both; an empty box adds nothing.
inline TextArea Joined(const TextArea& a, const TextArea& b) {
  if (b.Empty()) return a;
  if (a.Empty()) return b;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace

TextArea PlaceText(int x, int y, std::string_view text, std::vector<PlacedCharacter>& placed) {
  placed.clear();
  TextArea box = NoArea;
  ForEachPen(TheGlyphPixels().Current(), x, y, text,
             [&](unsigned char code, const GlyphPixels::Made& made, int penX, int penY) {
               placed.push_back(Placed(made, code, penX, penY));
               box = Joined(box, placed.back().ink);
             });
  return box;
}

RewrittenText RewriteText(int x, int y, std::string_view text, const TextArea& area, int background,
                          std::vector<PlacedCharacter>& placed) {
  GlyphPixels::Style& style = TheGlyphPixels().Current();
  // Each character of the new text over the one in its place in the old: the same code at the
  // same pen stays; otherwise the old one goes, where it reached is to be erased, and the new one
  // is drawn. (A text too long for the word of new ones has them all new, and all the old gone.)
  constexpr std::size_t MarkedCharacters = 64;
  const bool allNew = text.size() > MarkedCharacters;
  std::uint64_t fresh = 0;
  TextArea gone = NoArea;
  TextArea ink = NoArea;
  const std::size_t before = placed.size();
  std::size_t count = 0;
  ForEachPen(style, x, y, text,
             [&](unsigned char code, const GlyphPixels::Made& made, int penX, int penY) {
               if (count < before) {
                 PlacedCharacter& old = placed[count];
                 if (!allNew && old.code == code && old.penX == penX && old.penY == penY) {
                   ink = Joined(ink, old.ink);
                   ++count;
                   return;
                 }
                 gone = Joined(gone, old.ink);
                 old = Placed(made, code, penX, penY);
               } else {
                 placed.push_back(Placed(made, code, penX, penY));
               }
               ink = Joined(ink, placed[count].ink);
               if (!allNew) fresh |= std::uint64_t{1} << count;
               ++count;
             });
  for (std::size_t k = count; k < before; ++k) gone = Joined(gone, placed[k].ink);
  placed.resize(count);

  const TextArea erased{std::max(gone.left, area.left), std::max(gone.top, area.top),
                        std::min(gone.right, area.right), std::min(gone.bottom, area.bottom)};
  const bool erasing = !erased.Empty();
  if (erasing) {
    const ViewPort& view = Library().state.view;
    FillArea(erased.left - view.left, erased.top - view.top, erased.right - view.left,
             erased.bottom - view.top, ColourIndex(background));
  }
  TellTextWritten(x, y, text);
  Pen pen;
  for (std::size_t k = 0; k < count; ++k) {
    const PlacedCharacter& character = placed[k];
    if (character.ink.Empty()) continue;
    const bool isNew = allNew || ((fresh >> k) & 1) != 0;
    if (!isNew && !(erasing && character.ink.Overlaps(erased))) continue;
    pen.PlotShape(character.penX, character.penY, ShapeOf(GlyphPixels::Of(style, character.code)));
  }
  return {erased, ink};
}

void PlotPlacedCharacter(const PlacedCharacter& character) {
  const GlyphPixels::Made& made = GlyphPixels::Of(TheGlyphPixels().Current(), character.code);
  if (made.pixels.empty()) return;
  Pen pen;
  pen.PlotShape(character.penX, character.penY, ShapeOf(made));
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
  std::vector<PlacedCharacter> placed;
  return PlaceText(x, y, text, placed);
}
