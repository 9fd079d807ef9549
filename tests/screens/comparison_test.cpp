// The comparison table: where the secret row and its label go, the size box, the random frames
// and the figures of one game.
#include "screens/comparison.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/average.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/headless/headless_host.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "support/graphics.h"

namespace {

class ComparisonTest : public ::testing::Test {
 protected:
  // Graphics opened first, so that the host's trace sees every text drawn afterwards.
  void SetUp() override {
    OpenTestGraphics();
    host = std::make_unique<HeadlessHost>(TimeOfDay{12, 0, 0, 0}, 1, &trace);
    SetHost(host.get());
    ResetMouseDriver();
    SeedRandom(7);
  }
  void TearDown() override {
    SetTextListener(nullptr);
    SetHost(nullptr);
  }
  bool Traced(const std::string& line) const { return trace.str().find(line) != std::string::npos; }

  std::ostringstream trace;
  std::unique_ptr<HeadlessHost> host;
};

TEST_F(ComparisonTest, SecretRowAndItsLabelFollowTheHoles) {
  struct Case {
    std::uint8_t holes;
    std::int16_t boardLeft;
    const char* label;
  };
  const Case cases[] = {
      {4, 235, "text 315 40 5 \"Secret Code :\""},
      {10, 85, "text 285 40 5 \"Secret Code :\""},
      {2, 285, "text 325 40 5 \"Secret Code :\""},
  };
  for (const Case& c : cases) {
    trace.str("");
    const Board board = DrawComparisonScreen(c.holes, 6);
    EXPECT_EQ(board.left, c.boardLeft) << int(c.holes) << " holes";
    EXPECT_TRUE(Traced(c.label)) << int(c.holes) << " holes";
  }
}

TEST_F(ComparisonTest, SizeBoxLinesUpOneAndTwoDigitNumbers) {
  DrawComparisonScreen(4, 10);
  EXPECT_TRUE(Traced("text 20 430 1 \" 4 Holes\""));
  EXPECT_TRUE(Traced("text 20 450 1 \"10 Colors\""));
}

// The left edge of the strategy 1 panel at height 250 holds one line of each round: round k at
// x = 12 - k.
std::vector<int> PanelEdgeColours() {
  std::vector<int> colours;
  for (int k = 1; k <= 12; ++k) colours.push_back(GetPixel(12 - k, 250));
  return colours;
}

TEST_F(ComparisonTest, FrameColoursChangeFromOneDrawingToTheNext) {
  DrawComparisonScreen(4, 6);
  const std::vector<int> first = PanelEdgeColours();
  DrawComparisonScreen(4, 6);
  EXPECT_NE(PanelEdgeColours(), first);
}

TEST_F(ComparisonTest, FrameRoundsCrossAtTheCorners) {
  DrawComparisonScreen(4, 6);
  // Round 12 of the strategy 1 panel runs from (0, 141) to (309, 368); inside its innermost
  // round the panel is empty.
  const int round12 = GetPixel(0, 250);
  EXPECT_EQ(GetPixel(0, 141), round12);
  EXPECT_EQ(GetPixel(309, 368), round12);
  EXPECT_EQ(GetPixel(13, 250), 0);
}

// Figure pixels (colour 6) where a one-character try or time and a one-digit game number do not
// reach.
int FigurePixelsLeftOfShortTexts() {
  int count = 0;
  for (int x = 190; x <= 260; ++x) {
    for (int y = 165; y <= 245; ++y) count += GetPixel(x, y) == 6;
  }
  for (int x = 390; x <= 470; ++x) {
    for (int y = 414; y <= 467; ++y) count += GetPixel(x, y) == 6;
  }
  return count;
}

TEST_F(ComparisonTest, ALineReplacesTheFiguresBefore) {
  DrawComparisonScreen(4, 6);
  ShowComparisonLine("    10.000", "    20.000", "    30.000", "    40.000", "88888888", "88888888",
                     "88888888", "88888888", "88888");
  ASSERT_GT(FigurePixelsLeftOfShortTexts(), 0);
  ShowComparisonLine("     5.000", "     6.000", "     0.000", "     1.000", "0", "1", "5", "6",
                     "1");
  EXPECT_TRUE(Traced("text 290 180 6 \"5\""));
  EXPECT_TRUE(Traced("text 290 230 6 \"0\""));
  EXPECT_TRUE(Traced("text 290 280 6 \"     5.000\""));
  EXPECT_TRUE(Traced("text 290 320 6 \"     0.000\""));
  EXPECT_TRUE(Traced("text 620 180 6 \"6\""));
  EXPECT_TRUE(Traced("text 620 230 6 \"1\""));
  EXPECT_TRUE(Traced("text 620 280 6 \"     6.000\""));
  EXPECT_TRUE(Traced("text 620 320 6 \"     1.000\""));
  EXPECT_TRUE(Traced("text 495 435 6 \"1\""));
  // The wide first figures are gone where the short ones do not reach.
  EXPECT_EQ(FigurePixelsLeftOfShortTexts(), 0);
}

// The figures of one game as the comparison hands them over, in ShowComparisonLine's order.
struct Line {
  std::string avgTries1, avgTries2, avgTime1, avgTime2, time1, time2, tries1, tries2, game;
  Code secret;
};

// A series as a comparison plays it, with now and then a figure far wider than the rest (a long
// run across a busy moment, a time across midnight), so that texts reach out of their bars and
// come back, and game numbers that gain digits (past 150 they jump to near 10 000).
std::vector<Line> SeriesOfGames(int holes, int colours) {
  RandomGenerator random(11);
  std::int64_t tries1 = 0, tries2 = 0, time1 = 0, time2 = 0;
  std::vector<Line> lines;
  for (int n = 1; n <= 300; ++n) {
    const int game = n <= 150 ? n : n + 9800;
    const int t1 = 1 + random.Below(9);
    const int t2 = 1 + random.Below(9);
    int s1 = random.Below(3);
    int s2 = random.Below(20);
    if (n % 37 == 0) s1 = 88888888;
    if (n % 29 == 0) s2 = -4;
    tries1 += t1;
    tries2 += t2;
    time1 += s1;
    time2 += s2;
    Line line{FormatAverage(tries1, game), FormatAverage(tries2, game),
              FormatAverage(time1, game),  FormatAverage(time2, game),
              std::to_string(s1),          std::to_string(s2),
              std::to_string(t1),          std::to_string(t2),
              std::to_string(game),        {}};
    for (int k = 1; k <= holes; ++k) {
      line.secret[k] = static_cast<std::int8_t>(1 + random.Below(colours));
    }
    lines.push_back(line);
  }
  return lines;
}

std::size_t PictureDigest() {
  const Framebuffer& screen = TheScreen();
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(screen.pixels.data()), screen.pixels.size()));
}

bool SameState(const DrawState& a, const DrawState& b) {
  return a.colour == b.colour && a.fillColour == b.fillColour && a.fillPattern == b.fillPattern &&
         a.writeMode == b.writeMode && a.text.font == b.text.font &&
         a.text.direction == b.text.direction && a.text.size == b.text.size &&
         a.text.horizontal == b.text.horizontal && a.text.vertical == b.text.vertical;
}

// After every game of a series, the table that rewrites only what changed shows the picture of
// the one rewritten in full, and leaves the same drawing state.
TEST_F(ComparisonTest, RewritingOnlyWhatChangedLeavesThePictureOfAFullRewrite) {
  struct Case {
    std::uint8_t holes;
    std::uint8_t colours;
    bool monochrome;
  };
  const Case cases[] = {{4, 6, false}, {10, 10, false}, {3, 8, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.holes) + " holes" + (c.monochrome ? ", monochrome" : ""));
    Session session;
    session.monochromeFlag = c.monochrome;
    const std::vector<Line> lines = SeriesOfGames(c.holes, c.colours);

    SeedRandom(3);
    const Board fullBoard = DrawComparisonScreen(c.holes, c.colours);
    std::vector<std::size_t> pictures;
    std::vector<DrawState> states;
    for (const Line& l : lines) {
      DrawSecretRow(session, fullBoard, l.secret, SecretRowShows::Pegs);
      ShowComparisonLine(l.avgTries1, l.avgTries2, l.avgTime1, l.avgTime2, l.time1, l.time2,
                         l.tries1, l.tries2, l.game);
      pictures.push_back(PictureDigest());
      states.push_back(TheDrawState());
    }

    SeedRandom(3);
    const Board board = DrawComparisonScreen(c.holes, c.colours);
    ComparisonShown shown;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const Line& l = lines[n];
      ShowComparisonSecret(session, board, shown, l.secret);
      ShowComparisonChanges(shown, l.avgTries1, l.avgTries2, l.avgTime1, l.avgTime2, l.time1,
                            l.time2, l.tries1, l.tries2, l.game);
      ASSERT_EQ(PictureDigest(), pictures[n]) << "after game " << l.game;
      ASSERT_TRUE(SameState(TheDrawState(), states[n])) << "after game " << l.game;
    }
  }
}

}  // namespace
