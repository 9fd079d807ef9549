// The picture of a comparison: for each strategy played, the histogram of the tries it needed,
// side by side, and the share of the secrets it had found by each try; drawn with cairo as SVG or
// PNG, the text in the game's own stroked font, so that the same comparison gives the same
// bytes on every machine.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class PlotFormat { Svg, Png };

// The format a file name asks for by its ending, ".svg" or ".png", or nothing.
std::optional<PlotFormat> PlotFormatOf(std::string_view path);

struct PlotColour {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

// What the picture shows of one strategy: its name, its colour (the bars are filled with
// exactly it), and the games it played by the tries they took.
struct PlottedStrategy {
  std::string name;
  PlotColour colour;
  std::map<int, std::int64_t> histogram;
};

// Where the picture puts things, in pixels of the PNG (and units of the SVG) from the top left.
struct PlotLayout {
  int width;
  int height;
  // The histogram: the bars stand on `baseline`, their bottom row the one above it, and a count
  // of ScaleTop reaches up to `roof`; a bar of a count c is round((baseline - roof) c / top)
  // pixels tall, none when that is 0.
  int histogramLeft;
  int histogramRight;
  int baseline;
  int roof;
  // The legend's first line, one line for each strategy.
  int legendTop;
};

PlotLayout LayoutOf(std::size_t strategies);

// The count that the top of the histogram's scale stands for: the largest count rounded up to
// 1, 2 or 5 times a power of ten.
std::int64_t ScaleTop(std::int64_t largest);

// The picture's bytes, titled with `title`, a line each.
std::string DrawPlot(const std::vector<std::string>& title,
                     const std::vector<PlottedStrategy>& strategies, PlotFormat format);
