// The board: its geometry as drawn, pegs and their letters, the secret row, the emptying of a row
// and the title button, checked pixel by pixel and through the headless host's trace.
#include "screens/board.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/headless/headless_host.h"
#include "platform/runtime.h"
#include "screens/colours.h"
#include "support/graphics.h"
#include "support/recording_host.h"
#include "support/scripted_screen.h"

namespace {

using Pixels = std::array<std::uint8_t, ScreenWidth * ScreenHeight>;

// The worked numbers of a few board sizes.
struct BoardSize {
  int holes, colours;
  // The plate is 50 x holes + 30 wide and centred on x 320, so left is 305 - 25 x holes. For 4
  // holes the width is 230, from 205 to 435.
  int left, right;              // the plate
  // The first pin lies 30 right of the plate's left edge and the pins follow 20 apart: 235, 255,
  // 275, 295 for 4 holes.
  int firstPin, lastPin;        // PinX(1), PinX(holes)
  // The first peg lies 30 right of the last pin and the pegs follow 30 apart, the last one 20
  // short of the plate's right edge.
  int firstPeg, lastPeg;        // PegX(1), PegX(holes)
  int titleCentre;              // the button spans titleCentre +- 30
  // The box reaches 12 beyond the centres of the outer pegs: 325 - 12 = 313 and 415 + 12 = 427 for
  // 4 holes.
  int secretLeft, secretRight;  // the secret-row box
  // The top is 370 - 30 x colours, so the column grows upwards: 190 for 6 colours, 70 for 10. The
  // white pin source sits 15 below it and the black one 45 below it.
  int columnTop;                // the colour column
  int whitePinY, blackPinY;     // the pin sources
};

// A middling board, then 2 x 2 and 10 x 10, which put the plate and the colour column far from the
// middle case in both directions. The values are written out as literals, so a mistake in the
// board's formulas cannot repeat itself here.
const BoardSize Sizes[] = {
    {4, 6, 205, 435, 235, 295, 325, 415, 257, 313, 427, 190, 205, 235},
    {2, 2, 255, 385, 285, 305, 335, 365, 287, 323, 377, 310, 325, 355},
    {10, 10, 55, 585, 85, 265, 295, 565, 167, 283, 577, 70, 85, 115},
};

std::string SizeName(const BoardSize& size) {
  return std::to_string(size.holes) + "x" + std::to_string(size.colours);
}

// One pixel that must hold a palette entry; the wording in what ends up in the failure message.
struct Expected {
  int x, y, colour;
  std::string what;
};

class BoardTest : public ScriptedScreenTest {
 protected:
  // Hides the base class's Run to add the game's palette. The qualified call matters: a plain
  // Run(source) would call this method again without end.
  void Run(const std::string& source = "") {
    ScriptedScreenTest::Run(source);
    SetGamePalette();
  }

  // Keeps the board in the fixture, because the calls made after it (ResetSecretRow,
  // ClearBoardRow, TitleButtonHit, the fill of a row) need the geometry of the board now on the
  // screen.
  void Draw(int holes, int colours) {
    board =
        DrawBoard(session, static_cast<std::uint8_t>(holes), static_cast<std::uint8_t>(colours));
  }

  // The board last drawn.
  Board board{0, 0, -1};

  // The trace's text lines, without their times.
  std::vector<std::string> Texts() const {
    // A trace line starts with its time, so the search is for the word with a space on each side,
    // and cutting one place after the match drops both the time and the first space. What remains
    // has the form TextLine builds.
    std::vector<std::string> texts;
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
      const auto at = line.find(" text ");
      if (at != std::string::npos) texts.push_back(line.substr(at + 1));
    }
    return texts;
  }

  void ExpectPixels(const std::vector<Expected>& expected, const std::string& context) {
    // EXPECT and not ASSERT, so one run reports all the wrong pixels of a list and not just the
    // first.
    for (const Expected& e : expected) {
      EXPECT_EQ(GetPixel(e.x, e.y), e.colour)
          << context << ": " << e.what << " at (" << e.x << ", " << e.y << ")";
    }
  }
};

// Must match the trace's format to the letter, since whole lines are compared: TextLine(257, 40,
// 13, "Vorlen") gives text 257 40 13 "Vorlen", quotes included.
std::string TextLine(int x, int y, int colour, const std::string& text) {
  return "text " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(colour) +
         " \"" + text + "\"";
}

TEST_F(BoardTest, GeometryFollowsHolesColoursAndTheBoardOrigin) {
  for (const BoardSize& s : Sizes) {
    const auto h = static_cast<std::uint8_t>(s.holes);
    const auto c = static_cast<std::uint8_t>(s.colours);
    EXPECT_EQ(BoardLeftFor(h), s.left) << SizeName(s);
    // Pins and pegs count from 1, so holes itself is the index of the last one.
    EXPECT_EQ(PinX(s.left, 1), s.firstPin) << SizeName(s);
    EXPECT_EQ(PinX(s.left, h), s.lastPin) << SizeName(s);
    EXPECT_EQ(PegX(s.left, h, 1), s.firstPeg) << SizeName(s);
    EXPECT_EQ(PegX(s.left, h, h), s.lastPeg) << SizeName(s);
    EXPECT_EQ(TitleCentreX(s.left, h), s.titleCentre) << SizeName(s);
    EXPECT_EQ(WhitePinY(c), s.whitePinY) << SizeName(s);
    EXPECT_EQ(BlackPinY(c), s.blackPinY) << SizeName(s);

    // The board value the modes are given: the same numbers from its size and left edge.
    const Board centred = Board::Centred(h, c);
    EXPECT_EQ(centred.left, s.left) << SizeName(s);
    EXPECT_EQ(centred.PinX(h), s.lastPin) << SizeName(s);
    EXPECT_EQ(centred.PegX(h), s.lastPeg) << SizeName(s);
    EXPECT_EQ(centred.TitleCentreX(), s.titleCentre) << SizeName(s);
    EXPECT_EQ(centred.WhitePinY(), s.whitePinY) << SizeName(s);
    EXPECT_EQ(centred.BlackPinY(), s.blackPinY) << SizeName(s);
  }
  // Row 0 is the secret row and stands apart from the formula of the others, 450 - 30 x row, which
  // would put it at 450. Rows count upwards from the bottom: row 1 at 420, row 12 at 90.
  EXPECT_EQ(RowY(0), 50);
  EXPECT_EQ(RowY(1), 420);
  EXPECT_EQ(RowY(12), 90);
  // The palette pegs follow 440 - 30 x colour, 10 higher than the guess row of the same number.
  EXPECT_EQ(PaletteY(1), 410);
  EXPECT_EQ(PaletteY(10), 140);
}

TEST_F(BoardTest, DrawBoardLaysOutPlateHolesButtonAndColourColumn) {
  for (const BoardSize& s : Sizes) {
    Run();
    Draw(s.holes, s.colours);
    EXPECT_EQ(board.left, s.left) << SizeName(s);
    EXPECT_EQ(board.holes, s.holes) << SizeName(s);
    EXPECT_EQ(board.colours, s.colours) << SizeName(s);
    const int l = s.left, r = s.right;
    // Row 7 is centred on 240 and row 6 on 270. Their bevels reach 12 towards each other, to 252
    // and 258, so y 255 crosses the plate without touching either.
    const int between = 255;  // between rows 6 and 7
    // The entries used: 11 background, 14 plate, 0 outlines and edges, 13 shadow, 8 the light and
    // 7 the dark side of a bevel, 5 frames and rings. The slab shows 7 pixels beyond the plate to
    // the right and below: shadow up to r + 6, its edge at r + 7, and likewise 467 below the
    // outline at 460.
    std::vector<Expected> expected = {
        {0, 0, 11, "background"},
        {639, 479, 11, "background"},
        {l - 1, between, 11, "left of the plate"},
        {l, between, 0, "plate outline, left"},
        {l + 1, between, 14, "plate"},
        {l + 50, 19, 11, "above the plate"},
        {l + 50, 20, 0, "plate outline, top"},
        {r, between, 0, "plate outline, right"},
        {r + 1, between, 13, "shadow, right"},
        {r + 6, between, 13, "shadow, right"},
        {r + 7, between, 0, "slab edge, right"},
        {r + 8, between, 11, "right of the slab"},
        {l + 10, 460, 0, "plate outline, bottom"},
        {l + 10, 463, 13, "shadow, bottom"},
        {l + 10, 467, 0, "slab edge, bottom"},
        {l + 10, 468, 11, "below the slab"},
        {r + 3, 23, 0, "slab edge, upper right corner"},
        {r + 3, 463, 0, "slab edge, lower right corner"},
        {l + 3, 463, 0, "slab edge, lower left corner"},
        {l + 2, 463, 11, "left of the slab's lower edge"},
        // The title button and the secret row's frame.
        {s.titleCentre - 30, 50, 5, "title frame, left"},
        {s.titleCentre + 30, 50, 5, "title frame, right"},
        {s.titleCentre, 30, 5, "title frame, top"},
        {s.titleCentre, 70, 5, "title frame, bottom"},
        {s.titleCentre - 31, 50, 14, "left of the title button"},
        {s.titleCentre - 28, 33, 14, "title button"},
        {s.secretLeft - 3, 50, 8, "secret frame, left light"},
        {s.secretLeft - 2, 50, 5, "secret frame, left middle"},
        {s.secretLeft - 1, 50, 7, "secret frame, left dark"},
        {s.secretRight + 1, 50, 8, "secret frame, right light"},
        {s.secretRight + 2, 50, 5, "secret frame, right middle"},
        {s.secretRight + 3, 50, 7, "secret frame, right dark"},
        {s.secretLeft + 5, 68, 8, "secret frame, bottom light"},
        {s.secretLeft + 5, 69, 5, "secret frame, bottom middle"},
        {s.secretLeft + 5, 70, 7, "secret frame, bottom dark"},
        {s.firstPeg, 50, 14, "the secret row, left plain"},
        // The colour column and its pin sources.
        {25, s.columnTop - 1, 11, "above the colour column"},
        {25, s.columnTop, 0, "colour column outline, top"},
        {5, 425, 0, "colour column outline, left"},
        {4, 425, 11, "left of the colour column"},
        {45, 425, 0, "colour column outline, right"},
        {46, 425, 13, "colour column shadow"},
        {51, 425, 13, "colour column shadow"},
        {52, 425, 0, "colour column slab edge"},
        {53, 425, 11, "right of the colour column"},
        {25, 447, 0, "colour column slab edge, bottom"},
        {48, 443, 0, "colour column slab edge, lower right corner"},
        {25, s.blackPinY, 0, "black pin source"},
        {25 + 6, s.blackPinY, 14, "around the black pin source"},
        {25, s.whitePinY, 12, "white pin source"},
        {25 + 5, s.whitePinY, 0, "white pin source outline"},
        {25 + 6, s.whitePinY, 14, "around the white pin source"},
    };
    // Peg k is painted in palette entry k, so the loop variable is also the expected colour. The
    // outline is met at x 35, a radius of 10 from the column's centre at 25.
    for (int k = 1; k <= s.colours; ++k) {
      const int y = 440 - 30 * k;
      expected.push_back({25, y, k, "palette peg " + std::to_string(k)});
      expected.push_back({35, y, 0, "palette peg outline " + std::to_string(k)});
    }
    // The bottom and the top row, at y 420 and 90, each tested at its outermost pegs and pins.
    for (const int row : {1, 12}) {
      const int y = 450 - 30 * row;
      const std::string where = " of row " + std::to_string(row);
      for (const int x : {s.firstPeg, s.lastPeg}) {
        // Going outwards from the centre: a dark dot with its rim at 3, the inner ring at 6, the
        // ring's own colour at 7, the outer ring at 8 and the bevel at 12. The two rings have
        // light and dark swapped, one lit from above on its upper side and the other on its lower
        // side.
        expected.push_back({x, y, 0, "peg hole centre" + where});
        expected.push_back({x + 3, y, 13, "peg hole centre rim" + where});
        expected.push_back({x + 7, y, 5, "peg hole ring" + where});
        expected.push_back({x, y - 8, 8, "outer ring, light top" + where});
        expected.push_back({x, y + 8, 7, "outer ring, dark bottom" + where});
        expected.push_back({x, y - 6, 7, "inner ring, dark top" + where});
        expected.push_back({x, y + 6, 8, "inner ring, light bottom" + where});
        expected.push_back({x, y - 12, 8, "peg bevel, light top" + where});
        expected.push_back({x, y + 12, 7, "peg bevel, dark bottom" + where});
        // About 9.2 pixels from the centre, so between the outer ring at 8 and the bevel at 12,
        // where the bare plate must show.
        expected.push_back({x + 9, y + 2, 14, "peg hole place" + where});
      }
      for (const int x : {s.firstPin, s.lastPin}) {
        expected.push_back({x, y, 0, "pin hole centre" + where});
        expected.push_back({x + 2, y, 13, "pin hole centre rim" + where});
        expected.push_back({x + 4, y, 14, "pin hole place" + where});
        expected.push_back({x, y - 7, 8, "pin bevel, light top" + where});
        expected.push_back({x, y + 7, 7, "pin bevel, dark bottom" + where});
      }
      // The row's groove between the pins and the pegs.
      expected.push_back({s.lastPin + 15, y - 5, 8, "row groove, light top" + where});
      // x is halfway between the last pin and the first peg, which are 30 apart, so neither one's
      // bevel is in the way.
      expected.push_back({s.lastPin + 15, y, 14, "row groove, floor" + where});
      expected.push_back({s.lastPin + 15, y + 5, 7, "row groove, dark bottom" + where});
      // The bevels closed at both ends of the groove.
      expected.push_back({s.lastPeg + 12, y - 2, 8, "row end, light, right" + where});
      // The end of a row changes from light to dark at its centre line, hence one sample 2 above
      // it and one 2 below.
      expected.push_back({s.lastPeg + 12, y + 2, 7, "row end, dark, right" + where});
      expected.push_back({s.firstPin - 7, y - 2, 8, "row end, light, left" + where});
      expected.push_back({s.firstPin - 7, y + 2, 7, "row end, dark, left" + where});
    }
    // The columns' grooves between two rows.
    expected.push_back({s.lastPeg - 5, 255, 8, "peg column groove, light"});
    // The groove is 5 to each side of the centre for pegs and 4 for pins, light on the left and
    // dark on the right.
    expected.push_back({s.lastPeg + 5, 255, 7, "peg column groove, dark"});
    expected.push_back({s.lastPin - 4, 255, 8, "pin column groove, light"});
    expected.push_back({s.lastPin + 4, 255, 7, "pin column groove, dark"});
    ExpectPixels(expected, SizeName(s));

    // Nothing of the board reaches into the strip between the colour column and the screen edge
    // or the plate, even for the widest board.
    for (int y = 0; y < ScreenHeight; ++y) {
      // With 10 holes the plate's outline is at x 55, and the colour column's slab edge is at 52
      // on all boards, so 53 and 54 are the two columns left between them.
      EXPECT_EQ(GetPixel(53, y), 11) << SizeName(s) << " y " << y;
      EXPECT_EQ(GetPixel(54, y), 11) << SizeName(s) << " y " << y;
    }

    // The texts: the title, the row numbers from the top and the column numbers.
    std::vector<std::string> texts = {TextLine(s.titleCentre, 40, 13, "Vorlen"),
                                      TextLine(s.titleCentre, 60, 13, "Kesh")};
    // Counts down because the texts are compared in the order they are drawn. The y is one above
    // the row's centre: 449 - 30 = 419 for row 1, centred on 420.
    for (int row = 12; row >= 1; --row) {
      texts.push_back(TextLine(l + 12, 449 - 30 * row, 13, std::to_string(row)));
    }
    for (int k = 1; k <= s.holes; ++k) {
      texts.push_back(TextLine(s.firstPeg + 30 * (k - 1), 445, 13, std::to_string(k)));
    }
    // Comparing the whole list also catches a text too many, such as a peg letter drawn when the
    // session is not monochrome.
    EXPECT_EQ(Texts(), texts) << SizeName(s);
  }
}

TEST_F(BoardTest, DrawBoardConfinesThePointerInsideTheScreenEdge) {
  Run();
  Draw(4, 6);
  // Both moves aim at a corner of the screen; the reads show each held back by 10 pixels, to 10
  // and 10, then to 629 and 469.
  MouseMoveTo(0, 0);
  PointerState pointer = host->ReadPointer(false);
  EXPECT_EQ(pointer.x, 10);
  EXPECT_EQ(pointer.y, 10);
  MouseMoveTo(639, 479);
  pointer = host->ReadPointer(false);
  EXPECT_EQ(pointer.x, 629);
  EXPECT_EQ(pointer.y, 469);
}

TEST_F(BoardTest, OnAMonochromeMonitorOnlyPegsOfRadius10CarryTheirLetter) {
  // The last three cases each break one condition: radius 5 with a colour that has a letter,
  // radius 5 with the white pin's colour 12, and radius 10 without the monochrome flag.
  struct Case {
    int monochrome, colour, radius;
    const char* letter;  // null: none
  };
  const Case cases[] = {
      {1, 1, 10, "A"},     {1, 10, 10, "J"},    {1, 1, 5, nullptr},
      {1, 12, 5, nullptr}, {0, 1, 10, nullptr},
  };
  for (const Case& c : cases) {
    Run();
    session.monochromeFlag = c.monochrome;
    // A plain field of 14 stands in for the board, so a black pixel found near the peg can have
    // come only from DrawPeg.
    FilledBar(0, 0, 639, 479, 14);
    DrawPeg(session, 300, 200, static_cast<std::uint8_t>(c.colour),
            static_cast<std::uint8_t>(c.radius));
    const std::string context = std::to_string(c.monochrome) + " " + std::to_string(c.colour) +
                                " r" + std::to_string(c.radius);
    EXPECT_EQ(GetPixel(300 + c.radius, 200), 0) << context << ": outline";
    EXPECT_EQ(GetPixel(300 + c.radius + 1, 200), 14) << context << ": outside";
    // Black inside the outline is the letter.
    int letterPixels = 0;
    // The square stops 2 pixels short of the radius. For radius 10 its corners would still meet
    // the outline, so the test below also keeps within 8 of the centre (64 is 8 squared). For
    // radius 5 the square reaches 3 each way and lies within that circle entirely.
    for (int y = 200 - c.radius + 2; y <= 200 + c.radius - 2; ++y) {
      for (int x = 300 - c.radius + 2; x <= 300 + c.radius - 2; ++x) {
        const int dx = x - 300, dy = y - 200;
        letterPixels += dx * dx + dy * dy <= 64 && GetPixel(x, y) == 0;
      }
    }
    if (c.letter) {
      // The letter is placed one pixel right of and one above the peg's centre at 300, 200.
      EXPECT_EQ(Texts(), std::vector<std::string>{TextLine(301, 199, 0, c.letter)}) << context;
      // The trace shows that the text was asked for; this shows that it left pixels on the screen.
      EXPECT_GT(letterPixels, 10) << context;
      EXPECT_EQ(TheDrawState().text.font, SmallFont);
      EXPECT_EQ(TheDrawState().text.horizontal, CenterText);
      EXPECT_EQ(TheDrawState().text.vertical, CenterText);
    } else {
      EXPECT_TRUE(Texts().empty()) << context;
      EXPECT_EQ(letterPixels, 0) << context;
    }
  }
}

TEST_F(BoardTest, OnAMonochromeMonitorThePaletteAndSecretPegsShowLettersAndThePinSourcesNot) {
  Run();
  // Set before Draw, because DrawBoard takes the flag from the session when it paints the palette.
  session.monochromeFlag = true;
  Draw(4, 10);
  std::vector<std::string> letters;
  for (const std::string& text : Texts()) {
    // The labels of the board are written in colour 13 and the peg letters in 0, so the colour
    // field followed by the opening quote tells them apart.
    if (text.find(" 0 \"") != std::string::npos) letters.push_back(text);
  }
  std::vector<std::string> expected;
  for (int k = 1; k <= 10; ++k) {
    // Character 64 + k runs from A for colour 1 to J for colour 10. The list holds just these ten,
    // so a letter on a pin source would make the comparison fail.
    expected.push_back(TextLine(26, 439 - 30 * k, 0, std::string(1, static_cast<char>(64 + k))));
  }
  EXPECT_EQ(letters, expected);

  // Drops the texts of the board, leaving those of the secret row alone to compare.
  trace.str("");
  Code code;
  code[1] = 3;
  code[2] = 1;
  code[3] = 4;
  code[4] = 10;
  // Colours 3, 1, 4 and 10 become C, A, D and J, one right of the peg centres 325 to 415 and one
  // above the row's y of 50.
  DrawSecretRow(session, board, code, SecretRowShows::Pegs);
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{TextLine(326, 49, 0, "C"), TextLine(356, 49, 0, "A"),
                                      TextLine(386, 49, 0, "D"), TextLine(416, 49, 0, "J")}));
}

// Pixels outside the secret-row box (x 313 to 427, y 30 to 67 for 4 holes) that differ.
int ChangesOutsideSecretBox(const Pixels& before) {
  // The box is fixed to the 4-hole board, so a caller with another size would get wrong counts.
  // The saved pixels are stored row by row, hence y x ScreenWidth + x.
  int changes = 0;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      const bool inside = x >= 313 && x <= 427 && y >= 30 && y <= 67;
      changes += !inside && TheScreen().At(x, y) != before[y * ScreenWidth + x];
    }
  }
  return changes;
}

TEST_F(BoardTest, TheSecretRowShowsALidEmptyHolesOrTheCodeInsideItsBox) {
  Run();
  Draw(4, 6);
  // A copy, taken before the lid is drawn; the later comparisons all go back to it, so a stray
  // pixel from an earlier step would still show.
  const Pixels drawn = TheScreen().pixels;
  const int pegs[] = {325, 355, 385, 415};

  ResetSecretRow(board);
  ExpectPixels({{313, 40, 0, "lid outline, left"},
                {427, 60, 0, "lid outline, right"},
                {320, 30, 0, "lid outline, top"},
                {320, 67, 0, "lid outline, bottom"},
                {320, 40, 13, "lid, upper half"},
                {320, 51, 0, "seam"},
                {426, 51, 0, "seam"},
                {355, 50, 13, "lid, upper half"},
                {355, 52, 13, "lid, lower half"},
                {320, 60, 13, "lid, lower half"}},
               "lid");
  // The lid may fill its box to the edge but must leave the frame, which starts one pixel outside
  // it, as it was.
  EXPECT_EQ(ChangesOutsideSecretBox(drawn), 0);

  Code code;
  // Colour 3 comes twice, in the first and the last place, so a repeated colour is drawn too.
  code[1] = 3;
  code[2] = 1;
  code[3] = 6;
  code[4] = 3;
  struct Case {
    SecretRowShows shows;
    bool holes;
  };
  for (const Case& c :
       {Case{SecretRowShows::EmptyHoles, true}, Case{SecretRowShows::Pegs, false}}) {
    // The lid is put back each time, so both cases must clear it away themselves rather than find
    // an empty box.
    ResetSecretRow(board);
    DrawSecretRow(session, board, code, c.shows);
    const std::string context = c.holes ? "empty holes" : "pegs";
    // These points were black under the lid: its outline at x 313 and 427, and the seam at y 51.
    // Any of it left behind shows here.
    ExpectPixels({{313, 40, 14, "box, no outline"},
                  {340, 51, 14, "between pegs 1 and 2"},
                  {427, 60, 14, "box, no outline"}},
                 context);
    for (int k = 1; k <= 4; ++k) {
      const int x = pegs[k - 1];
      if (c.holes) {
        // The hole has the rings of a board hole but not its bevel: 12 below the centre, at y 62,
        // there is plain plate.
        ExpectPixels({{x, 50, 0, "hole centre"},
                      {x + 3, 50, 13, "hole centre rim"},
                      {x + 7, 50, 5, "hole ring"},
                      {x, 42, 8, "outer ring, light top"},
                      {x, 58, 7, "outer ring, dark bottom"},
                      {x, 62, 14, "no bevel"},
                      {x + 10, 50, 14, "no peg"}},
                     context + " hole " + std::to_string(k));
      } else {
        ExpectPixels({{x, 50, code[k], "peg"},
                      {x + 7, 50, code[k], "peg"},
                      {x + 10, 50, 0, "peg outline"},
                      {x + 11, 50, 14, "beside the peg"}},
                     context + " peg " + std::to_string(k));
      }
    }
    EXPECT_EQ(ChangesOutsideSecretBox(drawn), 0) << context;
  }
}

TEST_F(BoardTest, ClearBoardRowEmptiesItsHolesAndLeavesBevelsGroovesAndOtherRows) {
  struct Case {
    int holes, row;
  };
  // Rows 1 and 12 are the ends of the board, and 2 and 10 holes the narrowest and widest of the
  // sizes used here.
  const Case cases[] = {{4, 5}, {2, 1}, {10, 12}, {10, 1}};
  for (const Case& c : cases) {
    // The neighbouring row, where paint that spills out of the cleared one would land: the row
    // above, or row 11 for the top row.
    const int other = c.row == 12 ? 11 : c.row + 1;
    const auto fill = [&](int row) {
      // Fills all the pegs and pins of a row, the pins black and white in turn, so both kinds have
      // to be wiped.
      for (int k = 1; k <= c.holes; ++k) {
        DrawPeg(session, board.PegX(static_cast<std::uint8_t>(k)),
                RowY(static_cast<std::uint8_t>(row)), static_cast<std::uint8_t>(k), 10);
        DrawPeg(session, board.PinX(static_cast<std::uint8_t>(k)),
                RowY(static_cast<std::uint8_t>(row)), k % 2 ? 0 : 12, 5);
      }
    };
    Run();
    // Makes the pegs carry letters, so that clearing has to remove these as well.
    session.monochromeFlag = true;
    // What the screen should come back to: a fresh board with only the other row filled.
    Draw(c.holes, 10);
    fill(other);
    const Pixels expected = TheScreen().pixels;

    Draw(c.holes, 10);
    fill(c.row);
    fill(other);
    // Without this check the test would pass for nothing if filling the row left no mark on the
    // screen.
    ASSERT_NE(TheScreen().pixels, expected);
    ClearBoardRow(board, static_cast<std::uint8_t>(c.row));
    int differences = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      // The count goes up at each differing pixel, since the second half runs only when the first
      // is true, but just the first five are reported. Index 32300 would be printed as (300, 50).
      if (TheScreen().pixels[i] != expected[i] && differences++ < 5) {
        ADD_FAILURE() << c.holes << " holes, row " << c.row << ": pixel (" << i % ScreenWidth
                      << ", " << i / ScreenWidth << ") is " << int{TheScreen().pixels[i]}
                      << ", not " << int{expected[i]};
      }
    }
    EXPECT_EQ(differences, 0) << c.holes << " holes, row " << c.row;
  }
}

// Holds the pointer at (x, y), the left button down or up, once the script has brought it there.
void HoldPointer(HeadlessHost& host, int x, int y, bool down) {
  for (;;) {
    // Leaves the loop only on a full match of place and button, so the script must end in exactly
    // that state.
    const PointerState pointer = host.ReadPointer(true);
    if (pointer.x == x && pointer.y == y && ((pointer.buttons & LeftButton) != 0) == down) return;
  }
}

TEST_F(BoardTest, TheTitleButtonIsHitOnlyStrictlyInsideItsFrameWithTheLeftButtonDown) {
  // 4 holes: the button spans x 227 to 287, y 30 to 70.
  struct Case {
    int x, y;
    bool down, hit;
  };
  // 228, 31 and 286, 69 are the innermost corners of the frame and still count; the four points on
  // the frame's own lines, x 227 and 287, y 30 and 70, do not.
  const Case cases[] = {
      {257, 50, true, true},  {228, 31, true, true},   {286, 69, true, true},
      {227, 50, true, false}, {287, 50, true, false},  {257, 30, true, false},
      {257, 70, true, false}, {257, 50, false, false}, {400, 300, true, false},
  };
  for (const Case& c : cases) {
    Run("move " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n" +
        (c.down ? "press left\n" : ""));
    Draw(4, 6);
    // The pointer must be in place before TitleButtonHit is called, or the call would judge an
    // earlier point of the script.
    HoldPointer(*host, c.x, c.y, c.down);
    // Drawing the board has written the title once already; clearing the trace leaves only what
    // the click causes.
    trace.str("");
    const std::string context =
        std::to_string(c.x) + " " + std::to_string(c.y) + (c.down ? " down" : " up");
    // No wait for the release: the script ends with the button still held.
    EXPECT_EQ(TitleButtonHit(session, board), c.hit) << context;
    const std::string events = trace.str();
    if (c.hit) {
      // The title is written twice, in 7 for the pressed look and then in 13 again as the button
      // is restored.
      EXPECT_EQ(Texts(), (std::vector<std::string>{
                             TextLine(257, 40, 7, "Vorlen"), TextLine(257, 60, 7, "Kesh"),
                             TextLine(257, 40, 13, "Vorlen"), TextLine(257, 60, 13, "Kesh")}))
          << context;
      const auto on = events.find(" tone 700\n");
      ASSERT_NE(on, std::string::npos) << events;
      const auto off = events.find(" tone off\n", on);
      ASSERT_NE(off, std::string::npos) << events;
      // The tone lasts 8 x SpeedFactor ms of virtual time.
      const auto lineStart = [&](std::size_t at) { return events.rfind('\n', at) + 1; };
      // The number at the start of the line is the time, and stol stops at the space after it. If
      // the tone is on the very first line, rfind finds no line break and adding 1 to npos wraps
      // round to 0, the start of the text.
      const long onMs = std::stol(events.substr(lineStart(on)));
      const long offMs = std::stol(events.substr(lineStart(off)));
      EXPECT_EQ(offMs - onMs, 8 * 12) << events;
    } else {
      EXPECT_EQ(events.find("tone"), std::string::npos) << context << "\n" << events;
      EXPECT_TRUE(Texts().empty()) << context;
    }
    // Holds for hits and misses alike: after a hit the pressed colour must be gone again.
    EXPECT_EQ(GetPixel(229, 33), 14) << context << ": the button at rest";
    EXPECT_EQ(GetPixel(227, 33), 5) << context << ": its frame";
  }
}

// A host that notes the title button's colour and the cursor while the tone sounds.
class FlashWatchingHost : public RecordingHost {
 public:
  void Tone(int hz) override {
    // The base class is called first so that the tone is still recorded in events; then the screen
    // is read at the moment the sound starts.
    RecordingHost::Tone(hz);
    colourDuringTone = GetPixel(229, 33);
    frameDuringTone = GetPixel(227, 33);
    cursorShownDuringTone = cursor.visible;
  }
  // The starting values are all wrong answers, so the test fails if no tone is sounded.
  int colourDuringTone = -1;
  int frameDuringTone = -1;
  bool cursorShownDuringTone = true;
};

TEST(TitleButtonFlash, TheButtonIsGreyWhileTheToneSoundsWithThePointerHidden) {
  OpenTestGraphics();
  SetGamePalette();
  FlashWatchingHost host;
  // Must come before the mouse driver is reset and the board drawn, so that both work with this
  // host.
  SetHost(&host);
  ResetMouseDriver();
  const Session session;
  const Board board = DrawBoard(session, 4, 6);
  // The pointer has to be visible beforehand, or finding it hidden during the tone would prove
  // nothing.
  MouseShow();
  host.pointer = PointerState{257, 50, LeftButton};
  EXPECT_TRUE(TitleButtonHit(session, board));
  EXPECT_EQ(host.events, (std::vector<std::string>{"tone 700", "tone off"}));
  EXPECT_EQ(host.colourDuringTone, 8);
  EXPECT_EQ(host.frameDuringTone, 5);
  EXPECT_FALSE(host.cursorShownDuringTone);
  // 96 ms in microseconds, and the whole of the host's clock: nothing but the tone may let time
  // pass.
  EXPECT_EQ(host.microseconds, 8 * 12 * 1000);
  EXPECT_EQ(GetPixel(229, 33), 14);
  EXPECT_TRUE(host.cursor.visible);
  // The host is a local variable, so the pointer to it must be withdrawn before the test returns.
  SetHost(nullptr);
}

}  // namespace
