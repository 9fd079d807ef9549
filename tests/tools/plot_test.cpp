// compare --plot: the picture is written whole, as a valid SVG or PNG, and its bars, read back
// from the SVG's rectangles and from the PNG's pixels, have the heights of the counts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/desktop/png.h"
#include "tools/lab/lab.h"
#include "tools/lab/plot.h"

namespace {

struct LabRun {
  int status;
  std::string out;
  std::string err;
};

LabRun Lab(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = LabMain(args, out, err);
  return LabRun{status, out.str(), err.str()};
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A folder of the test's own, empty.
class PlotFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "plot-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string In(const std::string& name) const { return folder_ + "/" + name; }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string folder_;
};

// The published sums of the reference strategies over every secret of 4 holes and 6 colours.
const std::map<int, std::int64_t> Minimax = {{1, 1}, {2, 6}, {3, 62}, {4, 533}, {5, 694}};
const std::map<int, std::int64_t> Parts = {{1, 1}, {2, 12}, {3, 72}, {4, 635}, {5, 569}, {6, 7}};
const std::map<int, std::int64_t> Entropy = {{1, 1}, {2, 4}, {3, 71}, {4, 612}, {5, 596}, {6, 12}};

const std::vector<std::string> Comparison = {
    "compare", "--holes", "4", "--colours",    "6",
    "--all",   "--seed",  "1", "--strategies", "minimax,parts,entropy"};

// A bar as drawn: its strategy (by colour, in the order they first appear) and its height.
struct Bar {
  std::string colour;
  int height;
  friend bool operator==(const Bar&, const Bar&) = default;
};

std::ostream& operator<<(std::ostream& out, const Bar& bar) {
  return out << bar.colour << ':' << bar.height;
}

// The bars the counts should give, left to right: the tries in order, the strategies within.
std::vector<Bar> ExpectedBars(const PlotLayout& layout) {
  const std::int64_t top = ScaleTop(694);
  std::vector<Bar> bars;
  for (int tries = 1; tries <= 6; ++tries) {
    int strategy = 0;
    for (const auto* histogram : {&Minimax, &Parts, &Entropy}) {
      ++strategy;
      const auto found = histogram->find(tries);
      if (found == histogram->end()) continue;
      const int height = static_cast<int>(
          std::lround((layout.baseline - layout.roof) * static_cast<double>(found->second) / top));
      if (height > 0) bars.push_back(Bar{std::to_string(strategy), height});
    }
  }
  return bars;
}

// The colours named by the order in which they first appear, "1", "2", ...
std::vector<Bar> Named(std::vector<std::pair<std::string, int>> drawn) {
  std::map<std::string, std::string> names;
  std::vector<Bar> bars;
  for (const auto& [colour, height] : drawn) {
    const auto [at, added] = names.emplace(colour, std::to_string(names.size() + 1));
    bars.push_back(Bar{at->second, height});
  }
  return bars;
}

TEST(ScaleTop, RoundsUpToOneTwoOrFiveTimesAPowerOfTen) {
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {0, 1}, {1, 1}, {2, 2}, {3, 5}, {7, 10}, {10, 10}, {11, 20}, {694, 1000}, {18193, 20000}};
  for (const auto& [largest, top] : cases) EXPECT_EQ(ScaleTop(largest), top) << largest;
}

TEST_F(PlotFolder, TheBarsOfThePngHaveTheHeightsOfTheCounts) {
  std::vector<std::string> args = Comparison;
  args.insert(args.end(), {"--plot", In("plot.png")});
  const LabRun run = Lab(args);
  ASSERT_EQ(run.status, LabOk) << run.err;
  EXPECT_EQ(run.err, "");
  const std::optional<RgbImage> image = ReadPng(In("plot.png"));
  ASSERT_TRUE(image);
  const PlotLayout layout = LayoutOf(3);
  ASSERT_EQ(image->width, layout.width);
  ASSERT_EQ(image->height, layout.height);

  const auto pixel = [&](int x, int y) {
    const std::uint8_t* p = &image->samples[3 * (static_cast<std::size_t>(y) * image->width + x)];
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
  };
  // Along the row on which the bars stand, each run of one colour is a bar.
  const int row = layout.baseline - 1;
  std::vector<std::pair<std::string, int>> drawn;
  for (int x = layout.histogramLeft; x < layout.histogramRight;) {
    const std::string colour = pixel(x, row);
    int end = x;
    while (end < layout.histogramRight && pixel(end, row) == colour) ++end;
    if (colour != "255,255,255") {
      int height = 0;
      while (pixel((x + end) / 2, row - height) == colour) ++height;
      drawn.emplace_back(colour, height);
    }
    x = end;
  }
  EXPECT_EQ(Named(drawn), ExpectedBars(layout));
}

TEST_F(PlotFolder, TheBarsOfTheSvgHaveTheHeightsOfTheCounts) {
  std::vector<std::string> args = Comparison;
  args.insert(args.end(), {"--plot", In("plot.svg")});
  const LabRun run = Lab(args);
  ASSERT_EQ(run.status, LabOk) << run.err;
  const std::string svg = Read(In("plot.svg"));
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  const PlotLayout layout = LayoutOf(3);
  EXPECT_NE(svg.find("width=\"" + std::to_string(layout.width) + "px\" height=\"" +
                     std::to_string(layout.height) + "px\""),
            std::string::npos);

  // The filled rectangles that stand on the baseline, left to right: paths of four corners,
  // "M x y L x2 y L x2 y2 L x y2 Z".
  std::map<int, std::pair<std::string, int>> byLeft;
  const std::string fill = "fill:rgb(";
  for (std::size_t at = svg.find(fill); at != std::string::npos; at = svg.find(fill, at + 1)) {
    const std::size_t close = svg.find(')', at);
    const std::string colour = svg.substr(at + fill.size(), close - at - fill.size());
    const std::string path = ";fill-opacity:1;\" d=\"";
    if (svg.compare(close + 1, path.size(), path) != 0) continue;
    int x[4];
    int y[4];
    char end = 0;
    if (std::sscanf(svg.c_str() + close + 1 + path.size(), "M %d %d L %d %d L %d %d L %d %d %c",
                    &x[0], &y[0], &x[1], &y[1], &x[2], &y[2], &x[3], &y[3], &end) != 9 ||
        end != 'Z' || y[1] != y[0] || x[2] != x[1] || x[3] != x[0] || y[3] != y[2]) {
      continue;
    }
    if (y[2] == layout.baseline && x[0] >= layout.histogramLeft) {
      byLeft[x[0]] = {colour, y[2] - y[0]};
    }
  }
  std::vector<std::pair<std::string, int>> drawn;
  for (const auto& [left, bar] : byLeft) drawn.push_back(bar);
  EXPECT_EQ(Named(drawn), ExpectedBars(layout));
}

TEST_F(PlotFolder, TheSameComparisonGivesTheSameBytesAndReplacesTheFileWhole) {
  for (const std::string name : {"plot.svg", "plot.png"}) {
    SCOPED_TRACE(name);
    std::ofstream(In(name)) << "an older picture";
    std::vector<std::string> args = Comparison;
    args.insert(args.end(), {"--plot", In(name)});
    ASSERT_EQ(Lab(args).status, LabOk);
    const std::string first = Read(In(name));
    EXPECT_NE(first, "an older picture");
    // Another run, another number of threads, the table instead of the sums.
    args.insert(args.end(), {"--jobs", "3", "--csv"});
    ASSERT_EQ(Lab(args).status, LabOk);
    EXPECT_EQ(Read(In(name)), first);
  }
  // No temporary file is left beside them.
  EXPECT_EQ(Files(), (std::vector<std::string>{"plot.png", "plot.svg"}));
}

TEST_F(PlotFolder, RefusesAPlaceItCannotWriteBeforePlaying) {
  ASSERT_EQ(mkdir(In("folder.svg").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo(In("pipe.png").c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {"plot.pdf", "--plot needs a file name ending in .svg or .png, not '"},
      {"plot.svg/", "--plot needs a file name ending in .svg or .png, not '"},
      {"missing/plot.svg", "cannot write the plot '"},
      {"folder.svg", "cannot write the plot '"},
      {"pipe.png", "cannot write the plot '"},
  };
  for (const auto& [name, says] : cases) {
    SCOPED_TRACE(name);
    std::vector<std::string> args = Comparison;
    args.insert(args.end(), {"--plot", In(name)});
    const LabRun run = Lab(args);
    EXPECT_EQ(run.status, LabBadInput);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("vorlen-kesh-lab: " + says, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
  }
  EXPECT_EQ(Files(), (std::vector<std::string>{"folder.svg", "pipe.png"}));
  // A refusal after the file was made leaves nothing either.
  const LabRun run = Lab({"compare", "--holes", "10", "--colours", "10", "--all", "--strategies",
                          "2", "--jobs", "1", "--plot", In("plot.svg")});
  EXPECT_EQ(run.status, LabBadInput);
  EXPECT_EQ(Files(), (std::vector<std::string>{"folder.svg", "pipe.png"}));
}

}  // namespace
