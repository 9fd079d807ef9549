// The game's palette, the box click and the monitor-type screen, driven by scripts on the
// headless host.
#include "screens/colours.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/headless/headless_host.h"
#include "platform/runtime.h"
#include "support/graphics.h"
#include "support/scripted_screen.h"

namespace {

using ScreenTest = ScriptedScreenTest;

TEST_F(ScreenTest, SetGamePaletteGivesEntries1To14TheirValuesAndLeaves0And15) {
  Run("");
  SetPalette(15, 33);
  SetGamePalette();
  const int expected[16] = {0, 4, 62, 1, 46, 52, 2, 56, 7, 5, 3, 16, 63, 32, 20, 33};
  for (int entry = 0; entry < 16; ++entry) {
    EXPECT_EQ(TheScreen().palette[entry], expected[entry]) << "entry " << entry;
  }
}

TEST_F(ScreenTest, ChooseBoxCountsCellsOf40PixelsFromX40AndY40) {
  struct Case {
    int x, y, column, row;
  };
  const Case cases[] = {
      {80, 80, 1, 1}, {119, 119, 1, 1}, {120, 120, 2, 2}, {40, 40, 0, 0}, {79, 200, 0, 4},
  };
  for (const Case& c : cases) {
    Run("click " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n");
    // Selectable everywhere, with no grid lines: only the arithmetic decides.
    FilledBar(0, 0, 639, 479, 8);
    bool selectable = false;
    std::int16_t column = -1;
    std::int16_t row = -1;
    ChooseBox(session, selectable, column, row);
    EXPECT_TRUE(selectable);
    EXPECT_EQ(column, c.column) << c.x;
    EXPECT_EQ(row, c.row) << c.y;
  }
}

TEST_F(ScreenTest, ChooseBoxFlashesAnyBoxButABorderWithTheToneOfItsKind) {
  struct Case {
    int colour;
    bool selectable;
    const char* tone;  // null: no flash, no tone
    int after;
  };
  const Case cases[] = {
      {8, true, "tone 700", 8},
      {7, false, "tone 400", 7},
      {5, false, nullptr, 5},
  };
  for (const Case& c : cases) {
    Run("move 100 100\npress left\npixel 100 100 " + std::to_string(c.after) + "\npixel 80 80 " +
        std::to_string(c.after) + "\nrelease left\n");
    FilledBar(80, 80, 118, 118, c.colour);
    bool selectable = !c.selectable;
    std::int16_t column = 0;
    std::int16_t row = 0;
    ChooseBox(session, selectable, column, row);
    EXPECT_EQ(selectable, c.selectable) << c.colour;
    EXPECT_EQ(TheScreen().At(100, 100), c.after);
    const std::string events = trace.str();
    if (c.tone) {
      EXPECT_NE(events.find(c.tone), std::string::npos) << events;
      EXPECT_NE(events.find("tone off"), std::string::npos) << events;
    } else {
      EXPECT_EQ(events.find("tone"), std::string::npos) << events;
    }
    // Returned after the release, with the pointer hidden.
    EXPECT_EQ(host->ReadPointer(false).buttons, 0);
  }
}

TEST_F(ScreenTest, TheFlashIsWhiteWhileTheToneSounds) {
  // A shot of the flash cannot be had between two reads; the tone's span shows it instead: the
  // box is repainted only after 8 x SpeedFactor ms.
  Run("click 100 100\n");
  FilledBar(80, 80, 118, 118, 8);
  bool selectable = false;
  std::int16_t column = 0;
  std::int16_t row = 0;
  ChooseBox(session, selectable, column, row);
  std::istringstream lines(trace.str());
  long on = -1;
  long off = -1;
  for (std::string line; std::getline(lines, line);) {
    const long ms = std::stol(line);
    if (line.find("tone 700") != std::string::npos) on = ms;
    if (line.find("tone off") != std::string::npos) off = ms;
  }
  EXPECT_EQ(off - on, 8 * 12);
}

TEST_F(ScreenTest, TheMonitorTypeIsTheRowOfTheChosenBox) {
  struct Case {
    const char* script;
    bool monochrome;
  };
  const Case cases[] = {
      {"click 100 160\n", true},
      {"click 100 198\n", true},
      {"click 100 200\n", false},
      // A press on the line between them is not an answer.
      {"click 100 199\nclick 80 238\n", false},
  };
  for (const Case& c : cases) {
    Run(c.script);
    bool monochrome = !c.monochrome;
    ChooseMonitorType(session, monochrome);
    EXPECT_EQ(monochrome, c.monochrome) << c.script;
  }
}

}  // namespace
