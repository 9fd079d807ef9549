// The picture of a comparison, drawn with cairo: bars on whole pixels, without antialiasing, so
// that each bar is exactly its strategy's colour and its count's height.
#include "plot.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <tuple>

#include "engine/average.h"
#include "platform/stroke_font.h"

namespace {

// Cairo's y grows downward, so Roof (100) lies above Baseline (420) and the plots are 320 pixels
// high. Both panels share these two values, so changing either moves the bars, the curves and the
// axes together.
constexpr int Width = 960;
constexpr int HistogramLeft = 90;
constexpr int HistogramRight = 540;
constexpr int SharesLeft = 640;
constexpr int SharesRight = 920;
constexpr int Roof = 100;
constexpr int Baseline = 420;
constexpr int LegendTop = 492;
constexpr int LegendLine = 24;

constexpr double TitleCap = 14;
constexpr double LabelCap = 10;

struct Rgb {
  double red;
  double green;
  double blue;
};

constexpr Rgb Black{0, 0, 0};
constexpr Rgb Grid{0.85, 0.85, 0.85};
constexpr Rgb Dark{0.25, 0.25, 0.25};

void Colour(cairo_t* cr, Rgb rgb) {
  cairo_set_source_rgb(cr, rgb.red, rgb.green, rgb.blue);
}

// The channels are divided by 255 because cairo takes colours from 0 to 1.
void Colour(cairo_t* cr, PlotColour colour) {
  cairo_set_source_rgb(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
}

enum class Align { Left, Centre, Right };

// Text in the stroked font: `cap` pixels the height of its capitals, its baseline at y, starting
// at, centred on or ending at x; turned a quarter to the left when `upward`.
class StrokeText {
 public:
  // The context is borrowed without adding a cairo reference and the font is held by reference, so
  // both must outlive this object.
  StrokeText(cairo_t* cr, const StrokeFontImage& font) : cr_(cr), font_(font) {}

  // Sums the advances in font units and scales them once: 84 units at a capHeight of 21 and a cap
  // of 14 make 56 pixels. A character without a glyph adds nothing, just as in Draw.
  double Width(std::string_view text, double cap) const {
    double units = 0;
    for (const char c : text) units += Advance(c);
    return units * cap / font_.capHeight;
  }

  // Builds the whole text as one path and strokes it once. The path must be empty on entry:
  // cairo_save does not set it aside, so anything left in it would be stroked as well.
  void Draw(std::string_view text, double x, double y, double cap, Align align, Rgb colour,
            bool upward = false) const {
    const double scale = cap / font_.capHeight;
    const double width = Width(text, cap);
    double pen = align == Align::Left ? 0 : align == Align::Centre ? -width / 2 : -width;
    cairo_save(cr_);
    // With the origin moved to the anchor, the pen runs along the text's own axis and the rotation
    // below turns about that anchor, whatever the alignment.
    cairo_translate(cr_, x, y);
    if (upward) cairo_rotate(cr_, -M_PI / 2);
    for (const char c : text) {
      const StrokeGlyph* glyph = GlyphOf(c);
      if (glyph) {
        bool down = false;
        // A glyph is a run of points in the font's shared array. A PenUp point ends a stroke
        // without being drawn, and the point after it starts the next one with a move.
        for (std::uint32_t i = 0; i < glyph->count; ++i) {
          const StrokePoint& p = font_.points[glyph->first + i];
          if (p.x == PenUp) {
            down = false;
            continue;
          }
          const double px = pen + (p.x - glyph->left) * scale;
          // The glyph's y is negated to turn it from upward in the font to downward in cairo.
          const double py = -p.y * scale;
          if (down) {
            cairo_line_to(cr_, px, py);
          } else {
            cairo_move_to(cr_, px, py);
            down = true;
          }
        }
      }
      pen += Advance(c) * scale;
    }
    Colour(cr_, colour);
    // The stroke grows with the letters but never gets thinner than a pixel: a cap of 14 gives
    // about 1.56.
    cairo_set_line_width(cr_, std::max(1.0, cap / 9));
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr_);
    cairo_restore(cr_);
  }

 private:
  const StrokeGlyph* GlyphOf(char c) const {
    // The cast brings a signed char into 0 to 255 before the range check. Callers take null to
    // mean draw nothing and advance by nothing.
    const int code = static_cast<unsigned char>(c);
    if (code < FirstGlyph || code > LastGlyph) return nullptr;
    return &font_.glyphs[code - FirstGlyph];
  }

  double Advance(char c) const {
    const StrokeGlyph* glyph = GlyphOf(c);
    return glyph ? glyph->right - glyph->left : 0;
  }

  cairo_t* cr_;
  const StrokeFontImage& font_;
};

// Leaves its colour and width set in the context, so whatever is drawn next must set its own.
void Line(cairo_t* cr, double x1, double y1, double x2, double y2, Rgb colour, double width = 1) {
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  Colour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// The tries from the best game of any strategy to the worst of any; 1 to 1 without games.
std::pair<int, int> TriesShown(const std::vector<PlottedStrategy>& strategies) {
  // Zero stands for no histogram seen yet. The map is ordered by tries, so its ends are the best
  // and worst games: ranges of 1 to 5 and 2 to 7 give 1 to 7.
  int best = 0;
  int worst = 0;
  for (const PlottedStrategy& strategy : strategies) {
    if (strategy.histogram.empty()) continue;
    const int low = strategy.histogram.begin()->first;
    const int high = strategy.histogram.rbegin()->first;
    best = best == 0 ? low : std::min(best, low);
    worst = std::max(worst, high);
  }
  if (best == 0) return {1, 1};
  return {best, worst};
}

// A step between the ticks of a scale up to `top`: four or five ticks, whole numbers.
std::int64_t TickStep(std::int64_t top) {
  std::int64_t power = 1;
  while (power * 10 <= top) power *= 10;
  // Meant for a top from ScaleTop, whose leading digit is 1, 2 or 5: 200 gives steps of 50, 500
  // gives 100 and 1000 gives 200. The step then divides the top, so the last tick falls on it.
  const std::int64_t mantissa = top / power;
  // The floor of 1 matters for tops below 5, where the division gives 0 and the loop over the
  // ticks would never end.
  return std::max<std::int64_t>(1, top / (mantissa == 2 ? 4 : 5));
}

// The order of drawing is the order of layers: white ground, grid lines, bars and curves, then the
// axes over their edges.
void Draw(cairo_t* cr, const std::vector<std::string>& title,
          const std::vector<PlottedStrategy>& strategies, const PlotLayout& layout) {
  const StrokeText heading(cr, SansSerifFontImage);
  const StrokeText text(cr, SmallFontImage);
  Colour(cr, Rgb{1, 1, 1});
  cairo_paint(cr);

  for (std::size_t i = 0; i < title.size(); ++i) {
    heading.Draw(title[i], Width / 2.0, 36 + 26.0 * i, i == 0 ? TitleCap : LabelCap + 1,
                 Align::Centre, Black);
  }

  const auto [best, worst] = TriesShown(strategies);
  // Both panels use the same columns, one for each number of tries. There is at least one, so the
  // widths below never divide by zero.
  const int groups = worst - best + 1;
  std::int64_t largest = 0;
  for (const PlottedStrategy& strategy : strategies) {
    for (const auto& [tries, count] : strategy.histogram) largest = std::max(largest, count);
  }
  // Without games the largest count is 0 and the top becomes 1, which keeps the divisions by it
  // valid.
  const std::int64_t top = ScaleTop(largest);
  const double span = Baseline - Roof;

  // The scales: counts on the left, shares on the right, with their grid lines.
  const std::int64_t step = TickStep(top);
  for (std::int64_t value = 0; value <= top; value += step) {
    // The half pixel centres a line one pixel wide on a single row, instead of spreading it over
    // two. With a top of 500, the value 300 lands at 228.5.
    const double y = std::round(Baseline - span * static_cast<double>(value) / top) + 0.5;
    // No grid line at zero, since the axis is drawn there later.
    if (value > 0) Line(cr, HistogramLeft, y, HistogramRight, y, Grid);
    text.Draw(std::to_string(value), HistogramLeft - 8, y + LabelCap / 2, LabelCap, Align::Right,
              Dark);
  }
  for (int percent = 0; percent <= 100; percent += 20) {
    const double y = std::round(Baseline - span * percent / 100.0) + 0.5;
    if (percent > 0) Line(cr, SharesLeft, y, SharesRight, y, Grid);
    text.Draw(std::to_string(percent) + "%", SharesLeft - 8, y + LabelCap / 2, LabelCap,
              Align::Right, Dark);
  }

  // The bars: for each number of tries a group, a bar for each strategy in it.
  const double groupWidth = static_cast<double>(HistogramRight - HistogramLeft) / groups;
  const int strategyCount = static_cast<int>(std::max<std::size_t>(1, strategies.size()));
  // Two pixels and a fifth of the rest stay free between groups. Nine groups are 50 pixels wide,
  // so two strategies get floor(48 * 0.8 / 2) = 19 pixels a bar.
  const int barWidth =
      std::max(1, static_cast<int>(std::floor((groupWidth - 2) * 0.8 / strategyCount)));
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  for (int g = 0; g < groups; ++g) {
    const double groupLeft = HistogramLeft + g * groupWidth;
    // Centres the bars in their group: two bars of 19 in the first group of 50 start at 90 + 6 =
    // 96. Rounding keeps the edges on whole pixels.
    const int firstBar = static_cast<int>(
        std::round(groupLeft + (groupWidth - static_cast<double>(barWidth) * strategyCount) / 2));
    for (std::size_t s = 0; s < strategies.size(); ++s) {
      const auto found = strategies[s].histogram.find(best + g);
      // A strategy without games of this length leaves its slot empty, so the others keep their
      // places.
      if (found == strategies[s].histogram.end()) continue;
      const int height =
          static_cast<int>(std::lround(span * static_cast<double>(found->second) / top));
      // A count worth less than half a pixel gets no bar: 1 of a top of 1000 is 0.32 pixels.
      if (height == 0) continue;
      cairo_rectangle(cr, firstBar + static_cast<int>(s) * barWidth, Baseline - height, barWidth,
                      height);
      Colour(cr, strategies[s].colour);
      cairo_fill(cr);
    }
  }
  // The curves, dots and text that follow need smoothing again.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);

  // The shares: for each strategy, the games won by each number of tries or fewer.
  const double shareStep = static_cast<double>(SharesRight - SharesLeft) / groups;
  for (const PlottedStrategy& strategy : strategies) {
    std::int64_t games = 0;
    for (const auto& [tries, count] : strategy.histogram) games += count;
    // Skipped because the shares divide by the number of games.
    if (games == 0) continue;
    std::int64_t won = 0;
    for (int g = 0; g < groups; ++g) {
      const auto found = strategy.histogram.find(best + g);
      // A number of tries with no games adds nothing, so the curve runs flat there, also past the
      // strategy's worst game. Counts of 1, 3 and 4 give shares of 1/8, 4/8 and 8/8, at y 380, 260
      // and 100.
      if (found != strategy.histogram.end()) won += found->second;
      const double x = SharesLeft + (g + 0.5) * shareStep;
      const double y = Baseline - span * static_cast<double>(won) / static_cast<double>(games);
      if (g == 0) {
        cairo_move_to(cr, x, y);
      } else {
        cairo_line_to(cr, x, y);
      }
    }
    Colour(cr, strategy.colour);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // The stroke used up the path, so a second pass works out the same points again for the dots.
    won = 0;
    for (int g = 0; g < groups; ++g) {
      const auto found = strategy.histogram.find(best + g);
      if (found != strategy.histogram.end()) won += found->second;
      const double x = SharesLeft + (g + 0.5) * shareStep;
      const double y = Baseline - span * static_cast<double>(won) / static_cast<double>(games);
      // Without a new sub-path, cairo would join each dot to the one before it with a line.
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, y, 3, 0, 2 * M_PI);
    }
    cairo_fill(cr);
  }

  // The axes, and the tries under them. With many groups only some are numbered.
  const int every =
      std::max(1, static_cast<int>(std::ceil(18.0 / std::min(groupWidth, shareStep))));
  for (const auto& [left, right, width] : {std::tuple{HistogramLeft, HistogramRight, groupWidth},
                                           std::tuple{SharesLeft, SharesRight, shareStep}}) {
    Line(cr, left, Baseline + 0.5, right, Baseline + 0.5, Black);
    // Drawn in the pixel column just left of the plot and one pixel past the baseline, so that it
    // closes the corner with the horizontal axis.
    Line(cr, left - 0.5, Roof, left - 0.5, Baseline + 1, Black);
    for (int g = 0; g < groups; ++g) {
      // Multiples are numbered, not steps from the best: with every at 2 and a best of 1, the
      // numbers are 2, 4, 6.
      if ((best + g) % every != 0 && groups > 1) continue;
      text.Draw(std::to_string(best + g), left + (g + 0.5) * width, Baseline + 22, LabelCap,
                Align::Centre, Dark);
    }
  }
  text.Draw("tries", (HistogramLeft + HistogramRight) / 2.0, Baseline + 46, LabelCap + 1,
            Align::Centre, Black);
  text.Draw("tries", (SharesLeft + SharesRight) / 2.0, Baseline + 46, LabelCap + 1, Align::Centre,
            Black);
  text.Draw("games", 36, (Roof + Baseline) / 2.0, LabelCap + 1, Align::Centre, Black, true);
  text.Draw("share of the games", SharesLeft - 56, (Roof + Baseline) / 2.0, LabelCap + 1,
            Align::Centre, Black, true);
  heading.Draw("Tries needed", (HistogramLeft + HistogramRight) / 2.0, Roof - 14, LabelCap + 1,
               Align::Centre, Black);
  heading.Draw("Found by each try", (SharesLeft + SharesRight) / 2.0, Roof - 14, LabelCap + 1,
               Align::Centre, Black);

  // The legend: each strategy's colour, average and worst game.
  for (std::size_t s = 0; s < strategies.size(); ++s) {
    const PlottedStrategy& strategy = strategies[s];
    // LayoutOf adds the same LegendLine for each strategy, so the picture's height grows with
    // these rows.
    const double y = layout.legendTop + LegendLine * static_cast<double>(s);
    cairo_rectangle(cr, HistogramLeft, y - 12, 14, 14);
    Colour(cr, strategy.colour);
    cairo_fill(cr);
    std::int64_t games = 0;
    std::int64_t tries = 0;
    for (const auto& [t, count] : strategy.histogram) {
      games += count;
      // Weighted by games: counts of 1, 3 and 4 for 1, 2 and 3 tries give 19 tries over 8 games.
      tries += t * count;
    }
    std::string line = strategy.name + ": ";
    if (games == 0) {
      line += "no games";
    } else {
      line += "average " + FormatAverage(tries, games, 0) + " tries (" + std::to_string(tries) +
              " / " + std::to_string(games) + "), best " +
              std::to_string(strategy.histogram.begin()->first) + ", worst " +
              std::to_string(strategy.histogram.rbegin()->first);
    }
    text.Draw(line, HistogramLeft + 24, y, LabelCap + 1, Align::Left, Black);
  }
}

// Cairo hands over the output in successive pieces, for SVG and PNG alike. The closure is the
// string that collects them.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void Check(cairo_status_t status) {
  if (status == CAIRO_STATUS_SUCCESS) return;
  if (status == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
  throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(status));
}

}  // namespace

// The ending is matched in lower case only and needs a name before it: "plots/a.svg" is SVG, while
// ".svg" and "plots/.svg" give nothing.
std::optional<PlotFormat> PlotFormatOf(std::string_view path) {
  const auto endsWith = [&](std::string_view ending) {
    return path.size() > ending.size() && path.substr(path.size() - ending.size()) == ending &&
           path[path.size() - ending.size() - 1] != '/';
  };
  if (endsWith(".svg")) return PlotFormat::Svg;
  if (endsWith(".png")) return PlotFormat::Png;
  return std::nullopt;
}

// The legend keeps one row even without strategies. Three strategies make a height of 492 + 3 * 24
// = 564.
PlotLayout LayoutOf(std::size_t strategies) {
  return PlotLayout{Width,
                    LegendTop + LegendLine * static_cast<int>(std::max<std::size_t>(1, strategies)),
                    HistogramLeft,
                    HistogramRight,
                    Baseline,
                    Roof,
                    LegendTop};
}

// Tries 1, 2, 5, 10, 20, 50 and so on in rising order, so the first that fits is the least: 730
// gives 1000. Zero gives 1.
std::int64_t ScaleTop(std::int64_t largest) {
  std::int64_t power = 1;
  for (;;) {
    for (const std::int64_t mantissa : {1, 2, 5}) {
      if (mantissa * power >= largest) return mantissa * power;
    }
    power *= 10;
  }
}

std::string DrawPlot(const std::vector<std::string>& title,
                     const std::vector<PlottedStrategy>& strategies, PlotFormat format) {
  const PlotLayout layout = LayoutOf(strategies.size());
  // Must outlive the surface, which holds its address and may write to it until it is finished.
  std::string bytes;
  cairo_surface_t* surface =
      format == PlotFormat::Svg
          ? cairo_svg_surface_create_for_stream(Append, &bytes, layout.width, layout.height)
          : cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout.width, layout.height);
  const auto release = [&] { cairo_surface_destroy(surface); };
  try {
    // On failure cairo returns a surface in an error state, not null, so the status is the only
    // sign of it.
    Check(cairo_surface_status(surface));
    if (format == PlotFormat::Svg) cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    Draw(cr, title, strategies, layout);
    // A cairo context keeps its first error and ignores later drawing, so one check covers all of
    // Draw. The status is read before the context is destroyed, and thrown only after, so that the
    // context does not leak.
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    Check(drawn);
    if (format == PlotFormat::Png) {
      Check(cairo_surface_write_to_png_stream(surface, Append, &bytes));
    }
    // An SVG is complete only once its surface is finished, and a failure in writing it shows in
    // the status afterwards.
    cairo_surface_finish(surface);
    Check(cairo_surface_status(surface));
  } catch (...) {
    release();
    throw;
  }
  release();
  if (format == PlotFormat::Svg) {
    // cairo numbers its surfaces across the whole process: the picture's one group is named the
    // same whatever was drawn before it.
    const std::string group = "<g id=\"surface";
    const std::size_t at = bytes.find(group);
    if (at != std::string::npos) {
      const std::size_t digits = at + group.size();
      const std::size_t end = bytes.find('"', digits);
      // Only the digits up to the closing quote are replaced: "surface12" becomes "surface1". If
      // either search finds nothing, the bytes stay as they are.
      if (end != std::string::npos) bytes.replace(digits, end - digits, "1");
    }
  }
  return bytes;
}
