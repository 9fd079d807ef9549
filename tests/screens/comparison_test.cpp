// The comparison table: where the secret row and its label go, the size box, the random frames
// and the figures of one game.
#include "screens/comparison.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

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
    const auto script = ReadScript("");
    ASSERT_TRUE(script) << script.Why().line << ": " << script.Why().message;
    host = std::make_unique<HeadlessHost>(*script, TimeOfDay{12, 0, 0, 0}, 1, &trace);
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

}  // namespace
