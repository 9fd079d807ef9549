// The main menu driven by clicks on the headless host: the item of each box, the clicks that are
// not a choice, and what the screen shows.
#include "screens/menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/headless/headless_host.h"
#include "platform/runtime.h"
#include "support/graphics.h"
#include "support/scripted_screen.h"

namespace {

class MenuTest : public ScriptedScreenTest {
 protected:
  int Count(const std::string& what) const {
    const std::string events = trace.str();
    int count = 0;
    for (auto at = events.find(what); at != std::string::npos; at = events.find(what, at + 1)) {
      ++count;
    }
    return count;
  }
};

TEST_F(MenuTest, EachBoxGivesItsItemAndOnlyABoxIsAChoice) {
  struct Case {
    const char* script;
    int item;
  };
  const Case cases[] = {
      {"click 100 160\n", 1},
      {"click 80 198\n", 1},
      {"click 100 200\n", 2},
      {"click 100 300\n", 4},
      {"click 118 438\n", 7},
      // The line between two boxes and the frame are no choice: no flash, no tone.
      {"click 100 199\nclick 100 239\nclick 100 240\n", 3},
      {"click 100 439\nclick 79 300\nclick 100 420\n", 7},
      // A click off the column is held to the frame by the mouse window.
      {"click 300 300\nclick 10 10\nclick 100 380\n", 6},
  };
  for (const Case& c : cases) {
    Run(c.script);
    EXPECT_EQ(static_cast<int>(ChooseMenuItem(session)), c.item) << c.script;
    EXPECT_EQ(Count("tone 400"), 0) << c.script;
    EXPECT_EQ(Count("tone 700"), 1) << c.script;
  }
}

TEST_F(MenuTest, TheBoxColumnHasSevenBoxesInAFrame) {
  Run("click 100 180\n");
  ChooseMenuItem(session);
  const Framebuffer& screen = TheScreen();
  for (int box = 0; box < 7; ++box) {
    const int top = 160 + 40 * box;
    SCOPED_TRACE("box " + std::to_string(box + 1));
    EXPECT_EQ(screen.At(80, top), 8);
    EXPECT_EQ(screen.At(118, top + 38), 8);
    EXPECT_EQ(screen.At(100, top - 1), 5);  // the line or the frame above it
    EXPECT_EQ(screen.At(79, top + 20), 5);
    EXPECT_EQ(screen.At(119, top + 20), 5);
    EXPECT_EQ(screen.At(120, top + 20), 0);
  }
  EXPECT_EQ(screen.At(100, 439), 5);
  EXPECT_EQ(screen.At(100, 440), 0);
}

TEST_F(MenuTest, TheBannerHasAFrameAndAnEdgeSteppingThroughColours1To9) {
  Run("click 100 180\n");
  ChooseMenuItem(session);
  const Framebuffer& screen = TheScreen();
  EXPECT_EQ(screen.At(10, 10), 5);
  EXPECT_EQ(screen.At(629, 70), 5);
  EXPECT_EQ(screen.At(10, 40), 5);
  EXPECT_EQ(screen.At(12, 12), 11);
  EXPECT_EQ(screen.At(627, 68), 11);
  for (int i = 1; i <= 9; ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    EXPECT_EQ(screen.At(10 + i, 10 - i), i);
    EXPECT_EQ(screen.At(320, 10 - i), i);
    EXPECT_EQ(screen.At(629 + i, 10 - i), i);
    EXPECT_EQ(screen.At(629 + i, 40), i);
    EXPECT_EQ(screen.At(629 + i, 70 - i), i);
    // Each step starts one pixel further right and ends one pixel higher.
    EXPECT_EQ(screen.At(9 + i, 10 - i), 0);
    EXPECT_EQ(screen.At(629 + i, 71 - i), 0);
  }
  EXPECT_EQ(screen.At(10, 0), 0);
  EXPECT_EQ(screen.At(639, 40), 0);
}

TEST_F(MenuTest, TheTextsAreWrittenWhereAndInTheColourTheyBelong) {
  Run("click 100 180\n");
  ChooseMenuItem(session);
  const char* const lines[] = {
      "text 319 35 2 \"The Ultimate Vorlen Kesh\"",
      "text 319 58 12 \"by the developers of The Ultimate Vorlen Kesh - write to us through the "
      "project's issue tracker\"",
      "text 150 130 9 \"Menu : Make Your Choice...\"",
      "text 150 180 6 \"One Player : Computer chouses the colors\"",
      "text 150 220 6 \"Computer Plays : Strategy 1\"",
      "text 150 260 6 \"Computer Plays : Strategy 2\"",
      "text 150 300 6 \"Compared Strategies\"",
      "text 150 340 6 \"Problem solving\"",
      "text 150 380 6 \"Match\"",
      "text 150 420 6 \"Quit to DOS\"",
  };
  for (const char* line : lines) EXPECT_EQ(Count(line), 1) << line << "\n" << trace.str();
}

TEST_F(MenuTest, TheAuthorLineFitsInsideTheBanner) {
  Run("click 100 180\n");
  ChooseMenuItem(session);
  // Colour 12 is the author line's alone once the chosen box has stopped flashing.
  Box ink;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      if (TheScreen().At(x, y) != 12) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  ASSERT_FALSE(ink.Empty());
  EXPECT_GT(ink.left, 10) << ink.Text();
  EXPECT_LT(ink.right, 629) << ink.Text();
  EXPECT_GT(ink.top, 10) << ink.Text();
  EXPECT_LT(ink.bottom, 70) << ink.Text();
}

}  // namespace
