// The difficulty screen driven by clicks on the headless host: the sizes each menu item offers,
// the clicks it refuses, and what the screen shows.
#include "screens/difficulty.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "engine/code.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/headless/headless_host.h"
#include "platform/runtime.h"
#include "support/graphics.h"
#include "support/scripted_screen.h"

namespace {

// A click in the middle of the box of `holes` and `colours`.
std::string ClickOn(int holes, int colours) {
  return "click " + std::to_string(40 * holes + 60) + " " + std::to_string(40 * colours + 60) +
         "\n";
}

std::int64_t Power(int base, int exponent) {
  std::int64_t result = 1;
  for (int i = 0; i < exponent; ++i) result *= base;
  return result;
}

class DifficultyTest : public ScriptedScreenTest {
 protected:
  // The size chosen on the screen for `menuItem`.
  GameSize Choose(std::uint8_t menuItem) {
    return ChooseDifficulty(session, static_cast<MenuItem>(menuItem));
  }

  // The tones of the trace, in order, as "400" and "700".
  std::string Tones() const {
    std::istringstream lines(trace.str());
    std::string tones;
    for (std::string line; std::getline(lines, line);) {
      const auto at = line.find(" tone ");
      if (at == std::string::npos || line.ends_with("off")) continue;
      if (!tones.empty()) tones += ' ';
      tones += line.substr(at + 6);
    }
    return tones;
  }
};

TEST_F(DifficultyTest, AClickOnASelectableBoxGivesItsColumnAsHolesAndItsRowAsColours) {
  struct Case {
    std::uint8_t item;
    std::string script;
    int holes, colours;
    const char* tones;
  };
  const Case cases[] = {
      {1, ClickOn(2, 2), 2, 2, "700"},
      {1, ClickOn(10, 10), 10, 10, "700"},
      {1, ClickOn(4, 6), 4, 6, "700"},
      {6, "click 440 160\n", 10, 3, "700"},
      {6, "click 478 478\n", 10, 10, "700"},
      // One hole or one colour is never played.
      {1, ClickOn(1, 5) + ClickOn(5, 1) + ClickOn(1, 1) + ClickOn(3, 3), 3, 3, "400 400 400 700"},
      {3, ClickOn(1, 10) + ClickOn(10, 1) + ClickOn(10, 2), 10, 2, "400 400 700"},
      // Strategy 1 refuses sizes of too many codes, and the screen waits on.
      {2, ClickOn(5, 8) + ClickOn(5, 7), 5, 7, "400 700"},
      {4, ClickOn(10, 3) + ClickOn(9, 4) + ClickOn(9, 3), 9, 3, "400 400 700"},
      {4, ClickOn(10, 10) + ClickOn(10, 2), 10, 2, "400 700"},
      // A grid line is no choice: no flash, no tone.
      {1, "click 159 140\nclick 140 159\nclick 160 160\n", 3, 3, "700"},
  };
  for (const Case& c : cases) {
    Run(c.script);
    const GameSize size = Choose(c.item);
    EXPECT_EQ(size.holes, c.holes) << c.script;
    EXPECT_EQ(size.colours, c.colours) << c.script;
    EXPECT_EQ(Tones(), c.tones) << c.script;
  }
}

TEST_F(DifficultyTest, ThePointerCannotReachTheHeaderRowAndColumn) {
  // Held to the window, these presses land on its border lines, x 79 or y 79 and x or y 479: a
  // press off the grid would flash a box and sound the low tone.
  Run("click 20 20\nclick 60 300\nclick 300 60\nclick 639 479\nclick 600 100\n" + ClickOn(2, 2));
  EXPECT_EQ(Choose(1).holes, 2);
  EXPECT_EQ(Tones(), "700");
}

TEST_F(DifficultyTest, EveryBoxHasTheColourOfWhetherTheItemPlaysItsSize) {
  for (std::uint8_t item = 1; item <= 6; ++item) {
    Run(ClickOn(2, 2));
    Choose(item);
    const bool strategy1 = item == 2 || item == 4;
    for (int holes = 1; holes <= 10; ++holes) {
      for (int colours = 1; colours <= 10; ++colours) {
        const bool played = holes >= 2 && colours >= 2 &&
                            (!strategy1 || Power(colours, holes) <= MaxStrategy1Codes);
        const int expected = played ? 8 : 7;
        const int left = 40 * holes + 40;
        const int top = 40 * colours + 40;
        SCOPED_TRACE("item " + std::to_string(item) + ", " + std::to_string(holes) + " holes, " +
                     std::to_string(colours) + " colours");
        EXPECT_EQ(GetPixel(left, top), expected);
        EXPECT_EQ(GetPixel(left + 38, top + 38), expected);
        EXPECT_EQ(GetPixel(left + 39, top + 20), 5);
        EXPECT_EQ(GetPixel(left + 20, top + 39), 5);
      }
    }
  }
}

TEST_F(DifficultyTest, TheHeadersAndTitlesAreWrittenInColour5) {
  Run(ClickOn(2, 2));
  Choose(1);
  std::vector<std::string> lines = {
      "text 280 20 5 \"H o l e s\"",   "text 20 280 5 \"C o l o r s\"", "text 560 200 5 \"Chose\"",
      "text 560 250 5 \"difficulty\"", "text 560 300 5 \"level\"",
  };
  for (int i = 1; i <= 10; ++i) {
    const std::string number = '"' + std::to_string(i) + '"';
    lines.push_back("text " + std::to_string(60 + 40 * i) + " 60 5 " + number);
    lines.push_back("text 60 " + std::to_string(60 + 40 * i) + " 5 " + number);
  }
  const std::string events = trace.str();
  for (const std::string& line : lines) {
    EXPECT_NE(events.find(line), std::string::npos) << line << "\n" << events;
  }
  // "C o l o r s" reads upward in the margin left of the grid: taller than it is wide.
  Box ink;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < 38; ++x) {
      if (TheScreen().At(x, y) != 5) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  ASSERT_FALSE(ink.Empty());
  EXPECT_GT(ink.bottom - ink.top, 4 * (ink.right - ink.left)) << ink.Text();
  EXPECT_LT(ink.top, 280);
  EXPECT_GT(ink.bottom, 280);
}

TEST_F(DifficultyTest, TheScreenPausesTenTimesTheSpeedFactorAfterTheChoice) {
  Run(ClickOn(3, 3));
  session.speedFactor = 30;
  Choose(1);
  std::istringstream lines(trace.str());
  long off = -1;
  for (std::string line; std::getline(lines, line);) {
    if (line.ends_with("tone off")) off = std::stol(line);
  }
  ASSERT_GE(off, 0);
  // After the tone, only the release and the pause: a few milliseconds of reads and 300 ms.
  const long returned = static_cast<long>(host->ElapsedMicroseconds() / 1000);
  EXPECT_GE(returned - off, 300);
  EXPECT_LT(returned - off, 330);
}

}  // namespace
