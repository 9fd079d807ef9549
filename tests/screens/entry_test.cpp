// Code entry, answers and peg flight on a drawn board, driven by scripts on the headless host:
// what a press picks, where a drop lands, which pins are taken, and how flights are paced.
#include "screens/entry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/headless/headless_host.h"
#include "platform/runtime.h"
#include "screens/board.h"
#include "screens/colours.h"
#include "screens/machine_state.h"
#include "screens/messages.h"
#include "support/graphics.h"
#include "support/scripted_screen.h"

namespace {

using Pixels = std::array<std::uint8_t, ScreenWidth * ScreenHeight>;

// One OutTextXY of the trace.
struct DrawnText {
  long ms;
  int x, y, colour;
  std::string text;
};

std::string At(int x, int y) {
  return std::to_string(x) + " " + std::to_string(y);
}

// A left click.
std::string Click(int x, int y) {
  return "move " + At(x, y) + "\npress left\nrelease left\n";
}

// A left press held for a second of virtual time: a screen that returns at the press returns with
// the button still down, and the script has not run out.
std::string PressAndHold(int x, int y) {
  return "move " + At(x, y) + "\npress left\nwait 1000\nrelease left\n";
}

// A drag with the left button from (x0, y0) to (x1, y1), by way of the point halfway.
std::string Drag(int x0, int y0, int x1, int y1) {
  return "move " + At(x0, y0) + "\npress left\nmove " + At((x0 + x1) / 2, (y0 + y1) / 2) +
         "\nmove " + At(x1, y1) + "\nrelease left\n";
}

// Pixels that differ between two screens.
int Differences(const Pixels& a, const Pixels& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
  return count;
}

// Where peg hole k stands on the board of this many holes.
int HoleX(int holes, int k) {
  const auto h = static_cast<std::uint8_t>(holes);
  return PegX(BoardLeftFor(h), h, static_cast<std::uint8_t>(k));
}

std::string Letter(int colour) {
  return std::string(1, static_cast<char>(64 + colour));
}

class EntryTest : public ScriptedScreenTest {
 protected:
  // A board of this size on a host that plays `source`; the board's own texts are left out of
  // the trace.
  void Start(int holes, int colours, const std::string& source, bool monochrome = false) {
    Run(source);
    SetGamePalette();
    session.monochromeFlag = monochrome;
    board =
        DrawBoard(session, static_cast<std::uint8_t>(holes), static_cast<std::uint8_t>(colours));
    ImageBuffer.assign(ImageSize(10, 10, 30, 30), 0);
    trace.str("");
  }

  // The board as DrawBoard leaves it with `extra` drawn over it; the screen is left as it was.
  Pixels Expected(const std::function<void()>& extra) {
    const Pixels actual = TheScreen().pixels;
    DrawBoard(session, board.holes, board.colours);
    extra();
    const Pixels expected = TheScreen().pixels;
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) PutPixel(x, y, actual[y * ScreenWidth + x]);
    }
    return expected;
  }

  // The board Start drew.
  Board board;

  std::vector<DrawnText> Texts() const {
    std::vector<DrawnText> texts;
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
      std::istringstream fields(line);
      DrawnText t;
      std::string kind;
      fields >> t.ms >> kind;
      if (kind != "text") continue;
      fields >> t.x >> t.y >> t.colour;
      const auto quote = line.find('"');
      t.text = line.substr(quote + 1, line.rfind('"') - quote - 1);
      texts.push_back(t);
    }
    return texts;
  }

  // The letters drawn on pegs: texts of one character.
  std::vector<DrawnText> Letters() const {
    std::vector<DrawnText> letters;
    for (const DrawnText& t : Texts()) {
      if (t.text.size() == 1) letters.push_back(t);
    }
    return letters;
  }
};

// Code entry ----------------------------------------------------------------------------------

TEST_F(EntryTest, EnterCodeFillsTheRowLeftToRightAndLeavesOnlyThePegs) {
  const int colours[] = {3, 6, 1, 3};
  std::string script;
  for (int k = 1; k <= 4; ++k) {
    script += Drag(25, PaletteY(static_cast<std::uint8_t>(colours[k - 1])) + 4, HoleX(4, k) + 3,
                   RowY(5) - 2);
  }
  Start(4, 6, script);
  Code code;
  EnterCode(session, board, code, 5);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(code[k], colours[k - 1]) << "hole " << k;
  const Pixels expected = Expected([&] {
    for (int k = 1; k <= 4; ++k) {
      DrawPeg(session, HoleX(4, k), RowY(5), static_cast<std::uint8_t>(colours[k - 1]), PegRadius);
    }
  });
  EXPECT_EQ(Differences(TheScreen().pixels, expected), 0);
}

TEST_F(EntryTest, OnlyAPressOnAPalettePegsColourPicksIt) {
  // Ten colours: peg 10 stands at y 140 (outline 130 and 150), peg 9 at 170, peg 1 at 410; the
  // white pin source at y 85, the black one at 115.
  struct Case {
    int x, y;
    int picks;  // the colour, 0 for nothing
  };
  const Case cases[] = {
      {25, 131, 10}, {25, 149, 10}, {16, 410, 1}, {25, 419, 1},
      {25, 130, 0},  {25, 150, 0},  {25, 400, 0},  // outlines
      {25, 155, 0},  {40, 410, 0},                 // the column's background
      {25, 85, 0},   {25, 115, 0},                 // the pin sources
      {150, 300, 0},                               // the board
  };
  for (const Case& c : cases) {
    // The press goes to the first hole; then colour 2 and colour 3 are dragged to the first and
    // the second. A press that picked nothing leaves them both placed; a peg picked takes the
    // first hole, and the 2 flies back.
    const int hole1 = HoleX(2, 1);
    const int hole2 = HoleX(2, 2);
    const std::string script = Drag(c.x, c.y, hole1, RowY(1)) +
                               Drag(25, PaletteY(2), hole1, RowY(1)) +
                               Drag(25, PaletteY(3), hole2, RowY(1));
    Start(2, 10, script);
    const int under = GetPixel(c.x, c.y);
    if (c.picks == 0) {
      EXPECT_TRUE(under < 1 || under > 10) << At(c.x, c.y) << " is " << under;
    } else {
      EXPECT_EQ(under, c.picks) << At(c.x, c.y);
    }
    Code code;
    EnterCode(session, board, code, 1);
    const int first = c.picks == 0 ? 2 : c.picks;
    EXPECT_EQ(code[1], first) << At(c.x, c.y);
    EXPECT_EQ(code[2], 3) << At(c.x, c.y);
  }
}

// On a monochrome monitor the pegs carry their letters in black: a press takes a peg wherever the
// colour monitor shows the peg's colour, letter included, and nowhere else.
TEST_F(EntryTest, OnAMonochromeMonitorAPressAnywhereOnAPegTakesIt) {
  Start(2, 10, "");
  const Pixels colour = TheScreen().pixels;
  Start(2, 10, "", true);
  int letterPixels = 0;
  for (int y = PaletteY(10) - 12; y <= PaletteY(1) + 12; ++y) {
    for (int x = 5; x <= 45; ++x) {
      const int shown = colour[y * ScreenWidth + x];
      const int taken = shown >= 1 && shown <= 10 ? shown : 0;
      EXPECT_EQ(
          PegTakenAt(session, board, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)),
          taken)
          << At(x, y);
      letterPixels += taken != 0 && GetPixel(x, y) == 0;
    }
  }
  EXPECT_GT(letterPixels, 100);
  // Colour 1's centre is black, inside its letter "A"; a drag from there enters it.
  ASSERT_EQ(GetPixel(25, PaletteY(1)), 0);
  Start(2, 10,
        Drag(25, PaletteY(1), HoleX(2, 1), RowY(1)) + Drag(25, PaletteY(10), HoleX(2, 2), RowY(1)),
        true);
  Code code;
  EnterCode(session, board, code, 1);
  EXPECT_EQ(code[1], 1);
  EXPECT_EQ(code[2], 10);
}

TEST_F(EntryTest, APegCountsOnlyWhenDroppedCloseToTheNextFreeHole) {
  struct Case {
    int row, dx, dy;
    bool placed;
  };
  const Case cases[] =
      {
          {1, -11, 0, false}, {1, -10, 0, true}, {1, 10, 0, true},  {1, 11, 0, false},
          {1, 0, 8, true},    {1, 0, -8, true},  {1, 0, 9, false},  {1, 0, -9, false},
          {0, 0, -8, true},   {0, 0, 8, true},   {0, 0, -9, false}, {0, 0, 9, false},
          {1, 30, 0, false},  // on the second hole while the first is empty
      };
  for (const Case& c : cases) {
    const auto row = static_cast<std::uint8_t>(c.row);
    const int y = RowY(row);
    // Colour 4 is dropped where the case says, then colour 5 on the first hole and colour 6 on
    // the second: a placed 4 sends the 5 back and the entry ends with 4, 6; otherwise with 5, 6.
    const std::string script = Drag(25, PaletteY(4), HoleX(2, 1) + c.dx, y + c.dy) +
                               Drag(25, PaletteY(5), HoleX(2, 1), y) +
                               Drag(25, PaletteY(6), HoleX(2, 2), y);
    Start(2, 6, script);
    Code code;
    EnterCode(session, board, code, row);
    const std::string context = "row " + std::to_string(c.row) + " offset " + At(c.dx, c.dy);
    EXPECT_EQ(code[1], c.placed ? 4 : 5) << context;
    EXPECT_EQ(code[2], 6) << context;
    const Pixels expected = Expected([&] {
      DrawPeg(session, HoleX(2, 1), y, c.placed ? 4 : 5, PegRadius);
      DrawPeg(session, HoleX(2, 2), y, 6, PegRadius);
    });
    EXPECT_EQ(Differences(TheScreen().pixels, expected), 0) << context;
  }
}

TEST_F(EntryTest, OnAMonochromeMonitorTheDraggedAndReturningPegCarryItsLetter) {
  const int pickY = PaletteY(4) + 3;
  const int dropX = HoleX(2, 1) - 11;
  const int dropY = RowY(1);
  Start(2, 6,
        Drag(25, pickY, dropX, dropY) + Drag(25, PaletteY(1) + 6, HoleX(2, 1), dropY) +
            Drag(25, PaletteY(2) + 6, HoleX(2, 2), dropY),
        true);
  Code code;
  EnterCode(session, board, code, 1);

  const std::vector<DrawnText> letters = Letters();
  // The drag draws once for each place the pointer stands: where it picked, halfway, the drop.
  ASSERT_GE(letters.size(), 3u);
  const int at[3][2] = {{25, pickY}, {(25 + dropX) / 2, (pickY + dropY) / 2}, {dropX, dropY}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(letters[i].text, "D") << i;
    EXPECT_EQ(letters[i].x, at[i][0] + 1) << i;
    EXPECT_EQ(letters[i].y, at[i][1] - 1) << i;
  }
  // Then it flies back to x 25 at the height where it was picked: a frame at every multiple of 5
  // of x from 320 down to 25.
  const std::size_t frames = (320 - 25) / 5 + 1;
  ASSERT_GE(letters.size(), 3 + frames + 1);
  for (std::size_t i = 3; i < 3 + frames; ++i) EXPECT_EQ(letters[i].text, "D") << i;
  EXPECT_EQ(letters[3].x, 320 + 1);
  EXPECT_EQ(letters[3 + frames - 1].x, 25 + 1);
  EXPECT_EQ(letters[3 + frames - 1].y, pickY - 1);
  EXPECT_EQ(letters[3 + frames].text, "A");
  EXPECT_EQ(code[1], 1);
  EXPECT_EQ(code[2], 2);
}

TEST_F(EntryTest, TheRightButtonPressedDuringADragDoesNotEndTheEntry) {
  const int y = RowY(2);
  const std::string script = "move " + At(25, PaletteY(1)) + "\npress left\nmove 150 200\n" +
                             "press right\nmove " + At(HoleX(2, 1), y) +
                             "\nrelease right\nrelease left\n" +
                             Drag(25, PaletteY(2), HoleX(2, 2), y);
  Start(2, 6, script);
  Code code;
  EnterCode(session, board, code, 2);
  EXPECT_EQ(code[1], 1);
  EXPECT_EQ(code[2], 2);
}

using EntryDeathTest = EntryTest;

TEST_F(EntryDeathTest, TheRightButtonBetweenPegsEndsTheProgramWithCode1) {
  const auto enter = [this](const std::string& script) {
    Start(2, 6, script);
    Code code;
    EnterCode(session, board, code, 1);
  };
  EXPECT_EXIT(enter("press right\n"), ::testing::ExitedWithCode(1), "");
  const std::string afterOnePeg = Drag(25, PaletteY(3), HoleX(2, 1), RowY(1)) + "press right\n";
  EXPECT_EXIT(enter(afterOnePeg), ::testing::ExitedWithCode(1), "");
}

// Answers ---------------------------------------------------------------------------------------

TEST_F(EntryTest, EnterAnswerTakesThePinsItsRulesAllow) {
  // Four holes, six colours: the white pin source at y 205, the black one at 235, the title
  // button around (257, 50).
  enum Press { Black, White, BlackOutline, WhiteOutline, WhiteRim, Between, Title };
  struct Case {
    std::vector<Press> presses;
    int blacks, whites;
    std::vector<int> pins;  // the colours of the pins placed, hole 1 first
  };
  const Case cases[] = {
      {{Black, Black, White, Title}, 2, 1, {0, 0, 12}},
      {{Black, Black, Black, White, Black}, 4, 0, {0, 0, 0, 0}},
      {{White, White, Black, Black}, 2, 2, {12, 12, 0, 0}},
      // The white is refused only once the blacks reach holes - 1: given first, it stands.
      {{White, Black, Black, Black}, 3, 1, {12, 0, 0, 0}},
      {{WhiteOutline, WhiteRim, Between, BlackOutline, Title}, 1, 0, {0}},
  };
  const int title = TitleCentreX(BoardLeftFor(4), 4);
  for (const Case& c : cases) {
    std::string script;
    std::string context;
    for (const Press press : c.presses) {
      switch (press) {
        case Black:
          script += Click(25, BlackPinY(6));
          break;
        case White:
          script += Click(25, WhitePinY(6));
          break;
        case BlackOutline:
          script += Click(20, BlackPinY(6));
          break;
        case WhiteOutline:
          script += Click(20, WhitePinY(6));
          break;
        case WhiteRim:
          script += Click(25, WhitePinY(6) + 5);
          break;
        case Between:
          script += Click(25, WhitePinY(6) + 15);
          break;
        case Title:
          script += PressAndHold(title, 50);
          break;
      }
      context += std::to_string(press);
    }
    Start(4, 6, script, true);
    std::uint8_t blacks = 9;
    std::uint8_t whites = 9;
    EnterAnswer(session, board, blacks, whites, 3);
    // Ended by the title button, it has not waited for the release.
    EXPECT_EQ(ButtonUpNow(1), c.presses.back() != Title) << context;
    EXPECT_EQ(blacks, c.blacks) << context;
    EXPECT_EQ(whites, c.whites) << context;
    // Pins never carry letters.
    EXPECT_TRUE(Letters().empty()) << context;
    const Pixels expected = Expected([&] {
      ShowPrompt("Enter the answer ( hit Vorlen Kesh to end )");
      for (std::size_t i = 0; i < c.pins.size(); ++i) {
        DrawPeg(session, board.PinX(static_cast<std::uint8_t>(i + 1)), RowY(3),
                static_cast<std::uint8_t>(c.pins[i]), PinRadius);
      }
    });
    EXPECT_EQ(Differences(TheScreen().pixels, expected), 0) << context;
  }
}

TEST_F(EntryTest, HittingTheTitleButtonAtOnceAnswersNothingWithoutWaitingForTheRelease) {
  // Whichever of the entry's polls first sees the press on the title button, the button takes
  // it: the moves written with "!" shift the press by one read each.
  const int title = TitleCentreX(BoardLeftFor(4), 4);
  const std::string onTitle = At(title, 50);
  for (int shift = 0; shift < 4; ++shift) {
    std::string script = "move " + onTitle + "\n";
    for (int i = 0; i < shift; ++i) script += "!move " + onTitle + "\n";
    Start(4, 6, script + PressAndHold(title, 50));
    std::uint8_t blacks = 9;
    std::uint8_t whites = 9;
    EnterAnswer(session, board, blacks, whites, 1);
    EXPECT_EQ(blacks, 0) << shift;
    EXPECT_EQ(whites, 0) << shift;
    EXPECT_FALSE(ButtonUpNow(1)) << shift;
    const std::string events = trace.str();
    EXPECT_NE(events.find("\"Enter the answer ( hit Vorlen Kesh to end )\""), std::string::npos);
    EXPECT_NE(events.find("tone 700"), std::string::npos) << shift;
  }
}

// The computer's pegs and pins ----------------------------------------------------------------

TEST_F(EntryTest, ShowGuessFliesEachPegFromItsColourIntoItsHole) {
  Start(4, 6, "", true);
  Code code;
  const int colours[] = {6, 1, 1, 4};
  for (int k = 1; k <= 4; ++k) code[k] = static_cast<std::int8_t>(colours[k - 1]);
  ShowGuess(session, board, code, 12);

  // Each flight starts within a frame of its colour's palette peg and ends with the peg drawn in
  // its hole, where the last frame stood.
  const std::vector<DrawnText> letters = Letters();
  std::size_t i = 0;
  for (int k = 1; k <= 4; ++k) {
    const int colour = colours[k - 1];
    ASSERT_LT(i, letters.size()) << k;
    const int hole = HoleX(4, k);
    EXPECT_LE(std::abs(letters[i].x - 1 - 25), 5) << k;
    EXPECT_LE(std::abs(letters[i].y + 1 - PaletteY(static_cast<std::uint8_t>(colour))), 5) << k;
    while (i < letters.size() && letters[i].x != hole + 1) {
      EXPECT_EQ(letters[i].text, Letter(colour)) << k;
      ++i;
    }
    ASSERT_LT(i + 1, letters.size()) << k;
    for (int twice = 0; twice < 2; ++twice, ++i) {
      EXPECT_EQ(letters[i].y, RowY(12) - 1) << k;
      EXPECT_EQ(letters[i].text, Letter(colour)) << k;
    }
  }
  EXPECT_EQ(i, letters.size());
  const Pixels expected = Expected([&] {
    for (int k = 1; k <= 4; ++k) {
      DrawPeg(session, HoleX(4, k), RowY(12), static_cast<std::uint8_t>(colours[k - 1]), PegRadius);
    }
  });
  EXPECT_EQ(Differences(TheScreen().pixels, expected), 0);
}

TEST_F(EntryTest, ShowAnswerPutsTheBlacksFirstThenTheWhites) {
  Start(4, 6, "", true);
  const long before = static_cast<long>(host->ElapsedMicroseconds());
  ShowAnswer(session, board, 2, 1, 7);
  // The pins fly: time passes, and no pin carries a letter.
  EXPECT_GT(host->ElapsedMicroseconds(), before);
  EXPECT_TRUE(Letters().empty());
  const Pixels expected = Expected([&] {
    DrawPeg(session, board.PinX(1), RowY(7), 0, PinRadius);
    DrawPeg(session, board.PinX(2), RowY(7), 0, PinRadius);
    DrawPeg(session, board.PinX(3), RowY(7), 12, PinRadius);
  });
  EXPECT_EQ(Differences(TheScreen().pixels, expected), 0);
  EXPECT_EQ(GetPixel(board.PinX(1) + 3, RowY(7)), 0);
  EXPECT_EQ(GetPixel(board.PinX(3) + 3, RowY(7)), 12);
  EXPECT_EQ(GetPixel(board.PinX(4) + 3, RowY(7)), 14);  // still an empty hole
}

TEST_F(EntryTest, AFlightShowsAFrameAtEveryFifthPixelOfItsLongerAxis) {
  struct Frame {
    int x, y;
  };
  struct Case {
    int x0, x1, y0, y1;
    std::size_t frames;
    std::vector<std::pair<std::size_t, Frame>> some;  // frame number and place
  };
  const Case cases[] = {
      // x leads; the other axis is truncated toward zero: 420 at x 30, 419 from x 55.
      {25, 325, 420, 410, 60, {{0, {30, 420}}, {4, {50, 420}}, {5, {55, 419}}, {59, {325, 410}}}},
      // y leads, upward: from 405 to 90.
      {100, 25, 410, 90, 64, {{0, {99, 405}}, {63, {25, 90}}}},
      // Equal distances lead with x.
      {100, 120, 200, 220, 4, {{0, {105, 205}}, {3, {120, 220}}}},
      // Leftward: the start is never a frame, the end is.
      {100, 25, 300, 300, 15, {{0, {95, 300}}, {14, {25, 300}}}},
      {24, 26, 50, 50, 1, {{0, {25, 50}}}},
      {21, 24, 50, 50, 0, {}},
      {30, 30, 50, 50, 0, {}},
  };
  for (const Case& c : cases) {
    Start(4, 6, "", true);
    session.speedFactor = 7;
    const std::string context = At(c.x0, c.y0) + " to " + At(c.x1, c.y1);
    const Pixels before = TheScreen().pixels;
    const long start = static_cast<long>(host->ElapsedMicroseconds());
    FlyPeg(session, 3, PegRadius, c.x0, c.x1, c.y0, c.y1);
    EXPECT_EQ(host->ElapsedMicroseconds() - start, static_cast<long>(c.frames) * 7 * 1000)
        << context;
    const std::vector<DrawnText> letters = Letters();
    ASSERT_EQ(letters.size(), c.frames) << context;
    for (std::size_t i = 0; i < letters.size(); ++i) {
      EXPECT_EQ(letters[i].ms, start / 1000 + static_cast<long>(i) * 7)
          << context << " frame " << i;
    }
    for (const auto& [i, frame] : c.some) {
      EXPECT_EQ(letters[i].x - 1, frame.x) << context << " frame " << i;
      EXPECT_EQ(letters[i].y + 1, frame.y) << context << " frame " << i;
    }
    EXPECT_EQ(Differences(TheScreen().pixels, before), 0) << context;
  }
}

}  // namespace
