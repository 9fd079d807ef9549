// Stroked text: where it goes, how wide it is, and that every text of the game fits its place.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "platform/graphics_library.h"
#include "support/graphics.h"

namespace {

class Text : public ::testing::Test {
 protected:
  void SetUp() override { fonts = OpenTestGraphics(); }

  Box Draw(int x, int y, const std::string& text) {
    ClearViewPort();
    SetColor(15);
    OutTextXY(x, y, text);
    return InkBox();
  }

  UserFonts fonts{};
};

// Text drawn from each glyph's pixels kept from before is the text drawn stroke by stroke, pixel
// for pixel: in every font, size and direction, at every justification, wherever it stands
// (across the viewport's edges, clipped or not), in copy and in exclusive-or mode, where strokes
// of two glyphs meet and where one is drawn twice.
TEST_F(Text, KeptGlyphPixelsDrawWhatTheStrokesDraw) {
  const std::string every = [] {
    std::string text;
    for (int c = 32; c < 127; ++c) text += static_cast<char>(c);
    return text;
  }();
  const std::string texts[] = {"Vorlen Kesh", "     4.500", "Ww.,;'", every};
  struct Style {
    int font;
    int size;
  };
  const Style styles[] = {{DefaultFont, 1}, {DefaultFont, 2},   {TriplexFont, 4},
                          {SmallFont, 6},   {SansSerifFont, 1}, {GothicFont, 3},
                          {fonts.scri, 5},  {fonts.bold, 5},    {fonts.lcom, 9},
                          {fonts.tscr, 4},  {TriplexFont, 12},  {SmallFont, UserCharSize}};
  const std::pair<int, int> places[] = {{320, 240}, {-7, 3}, {600, 470}, {5, 477}};
  int checked = 0;
  for (const Style& style : styles) {
    for (const int direction : {HorizDir, VertDir}) {
      for (const int mode : {CopyPut, XorPut}) {
        for (const bool clip : {true, false}) {
          SetViewPort(30, 20, 600, 450, clip);
          SetUserCharSize(7, 3, 5, 4);
          SetTextStyle(style.font, direction, style.size);
          SetWriteMode(mode);
          for (const auto& [x, y] : places) {
            for (const std::string& text : texts) {
              SetTextJustify((x + checked) % 3, (y + checked) % 3);
              SetViewPort(0, 0, 639, 479, true);
              SetFillStyle(SolidFill, 6);
              Bar(0, 0, 639, 479);
              SetViewPort(30, 20, 600, 450, clip);
              SetColor(9 + checked % 5);
              OutTextXYStrokeByStroke(x, y, text);
              OutTextXYStrokeByStroke(x + 3, y, text);
              const std::vector<std::uint8_t> strokes(TheScreen().pixels.begin(),
                                                      TheScreen().pixels.end());
              SetViewPort(0, 0, 639, 479, true);
              Bar(0, 0, 639, 479);
              SetViewPort(30, 20, 600, 450, clip);
              OutTextXY(x, y, text);
              OutTextXY(x + 3, y, text);
              const std::vector<std::uint8_t> kept(TheScreen().pixels.begin(),
                                                   TheScreen().pixels.end());
              ASSERT_EQ(kept, strokes) << "font " << style.font << " size " << style.size
                                       << " direction " << direction << " mode " << mode << " clip "
                                       << clip << " at " << x << "," << y << ": " << text;
              ++checked;
            }
          }
        }
      }
    }
  }
  SetWriteMode(CopyPut);
}

TEST_F(Text, JustificationPlacesTheTextBoxAtThePoint) {
  // The box of a text is TextWidth wide and TextHeight tall, from the baseline to the top of
  // the capitals; a row of capital H fills it from top to bottom.
  for (const int size : {1, 4, 7}) {
    SetTextStyle(TriplexFont, HorizDir, size);
    const int width = TextWidth("HHH");
    const int height = TextHeight("HHH");
    for (const int horizontal : {LeftText, CenterText, RightText}) {
      for (const int vertical : {BottomText, CenterText, TopText}) {
        SetTextJustify(horizontal, vertical);
        const Box ink = Draw(320, 240, "HHH");
        const int left = 320 - (horizontal == CenterText  ? width / 2
                                : horizontal == RightText ? width
                                                          : 0);
        const int bottom = 240 + (vertical == CenterText ? height / 2
                                  : vertical == TopText  ? height
                                                         : 0);
        SCOPED_TRACE("size " + std::to_string(size) + ", justify " + std::to_string(horizontal) +
                     " " + std::to_string(vertical) + ", ink " + ink.Text());
        EXPECT_EQ(ink.bottom, bottom);
        EXPECT_EQ(ink.top, bottom - height);
        EXPECT_GE(ink.left, left);
        EXPECT_LE(ink.right, left + width);
        EXPECT_LE(ink.left - left, width / 6);
        EXPECT_LE(left + width - ink.right, width / 6);
      }
    }
  }

  // Upward, the text reads from the bottom up and its box stands on its side.
  SetTextStyle(TriplexFont, VertDir, 4);
  SetTextJustify(CenterText, CenterText);
  const int width = TextWidth("HHH");
  const int height = TextHeight("HHH");
  const Box ink = Draw(100, 240, "HHH");
  EXPECT_EQ(ink.left, 100 + height / 2 - height);
  EXPECT_EQ(ink.right, 100 + height / 2);
  EXPECT_GE(ink.top, 240 + width / 2 - width);
  EXPECT_LE(ink.bottom, 240 + width / 2);
  SetTextJustify(LeftText, BottomText);
  EXPECT_EQ(Draw(100, 240, "HHH").left, 100);
  EXPECT_LE(Draw(100, 240, "HHH").bottom, 240);
}

TEST_F(Text, WidthsAddUpAsTheTextIsDrawnPieceByPiece) {
  // The names screen draws each typed character right after the ones before it.
  const std::vector<std::pair<int, int>> styles = {{TriplexFont, 3}, {SmallFont, 7},
                                                   {GothicFont, 1},  {fonts.scri, 4},
                                                   {fonts.lcom, 12}, {fonts.bold, 5}};
  const std::string prompt = "Second player's name: ";
  const std::string name = "Computer";
  for (const auto& [font, size] : styles) {
    SetTextStyle(font, HorizDir, size);
    SetTextJustify(LeftText, CenterText);
    EXPECT_EQ(TextWidth(prompt + name), TextWidth(prompt) + TextWidth(name));
    const Box whole = Draw(20, 300, prompt + name);
    const Framebuffer together = TheScreen();
    ClearViewPort();
    OutTextXY(20, 300, prompt);
    int x = 20 + TextWidth(prompt);
    for (const char c : name) {
      OutTextXY(x, 300, std::string(1, c));
      x += TextWidth(std::string(1, c));
    }
    EXPECT_EQ(TheScreen().pixels, together.pixels) << "font " << font << " size " << size;
    EXPECT_LE(whole.right, 20 + TextWidth(prompt + name) + 2);
  }
  // Characters outside the font take no room and draw nothing.
  SetTextStyle(TriplexFont, HorizDir, 3);
  EXPECT_EQ(TextWidth("\r\x1b\x08\xe9"), 0);
  EXPECT_TRUE(Draw(20, 300, "\r\x1b\x08\xe9").Empty());
}

TEST_F(Text, SizesAndUserSizesScaleTheNaturalSize) {
  SetTextStyle(TriplexFont, HorizDir, 4);
  const int natural = TextWidth("Average Trial :");
  const int naturalHeight = TextHeight("H");
  SetTextStyle(TriplexFont, HorizDir, 8);
  EXPECT_NEAR(TextWidth("Average Trial :"), 2 * natural, 15);
  EXPECT_NEAR(TextHeight("H"), 2 * naturalHeight, 1);
  SetTextStyle(TriplexFont, HorizDir, 4);
  SetUserCharSize(31, 50, 3, 4);
  EXPECT_NEAR(TextWidth("Average Trial :"), natural * 31 / 50, 15);
  EXPECT_NEAR(TextHeight("H"), naturalHeight * 3 / 4, 1);
  // Each size is larger than the one before.
  int previous = 0;
  for (int size = 1; size <= MaxCharSize; ++size) {
    SetTextStyle(GothicFont, HorizDir, size);
    EXPECT_GT(TextHeight("H"), previous) << "size " << size;
    previous = TextHeight("H");
  }
}

TEST_F(Text, AFontNotLinkedIsRefusedAndTheDefaultFontServes) {
  ResetGraphicsLibrary();
  const int scri = InstallUserFont("scri");
  SetTextStyle(scri, HorizDir, 4);
  EXPECT_EQ(GraphResult(), GrFontNotLinked);
  EXPECT_EQ(TheDrawState().text.font, DefaultFont);
  SetTextStyle(42, HorizDir, 4);
  EXPECT_EQ(GraphResult(), GrFontNotLinked);
  EXPECT_GT(TextWidth("text"), 0);
}

TEST_F(Text, EveryTextOfTheGameFitsWhereItsScreenPlacesIt) {
  struct Fit {
    const char* where;
    int font;
    int direction;
    int size;  // 0: the user sizes below
    std::array<int, 4> user;
    int horizontal;
    int vertical;
    int x;
    int y;
    std::string text;
    Box room;
  };
  const int across = HorizDir;
  const std::array<int, 4> none{1, 1, 1, 1};
  std::vector<Fit> fits = {
      // Prompt and notice lines.
      {"prompt",
       SmallFont,
       across,
       6,
       none,
       CenterText,
       CenterText,
       319,
       8,
       "Enter another guess-code or hit Vorlen Kesh to end",
       {0, 0, 639, 19}},
      {"prompt",
       SmallFont,
       across,
       6,
       none,
       CenterText,
       CenterText,
       319,
       8,
       "Play now Wolfgangus or hit Vorlen Kesh to end",
       {0, 0, 639, 19}},
      {"notice",
       fonts.scri,
       across,
       4,
       none,
       CenterText,
       CenterText,
       319,
       448,
       "There is not a possible code !!",
       {0, 440, 639, 479}},
      {"notice",
       fonts.scri,
       across,
       4,
       none,
       CenterText,
       CenterText,
       319,
       448,
       "This level is too hard for you",
       {0, 440, 639, 479}},
      {"notice",
       fonts.scri,
       across,
       4,
       none,
       CenterText,
       CenterText,
       319,
       448,
       "Win Wolfgangus 123 tries at 135",
       {0, 440, 639, 479}},
      // Monitor type and menu.
      {"monitor heading",
       TriplexFont,
       across,
       3,
       none,
       LeftText,
       CenterText,
       150,
       130,
       "Which type your monitor is ?",
       {150, 80, 639, 158}},
      {"monitor box",
       TriplexFont,
       across,
       3,
       none,
       LeftText,
       CenterText,
       150,
       180,
       "Monocrome Monitor",
       {150, 160, 639, 198}},
      {"monitor sample",
       TriplexFont,
       across,
       3,
       none,
       LeftText,
       CenterText,
       80,
       300,
       "With M.M. :",
       {80, 285, 209, 316}},
      {"monitor sample",
       TriplexFont,
       across,
       3,
       none,
       LeftText,
       CenterText,
       80,
       330,
       "With C.M. :",
       {80, 317, 209, 346}},
      {"monitor letter",
       SmallFont,
       across,
       6,
       none,
       LeftText,
       CenterText,
       537,
       301,
       "J",
       {531, 293, 549, 311}},
      {"peg letter",
       SmallFont,
       across,
       6,
       none,
       CenterText,
       CenterText,
       26,
       139,
       "J",
       {16, 131, 34, 149}},
      {"menu title",
       fonts.tscr,
       across,
       4,
       none,
       CenterText,
       CenterText,
       319,
       35,
       "The Ultimate Vorlen Kesh",
       {11, 11, 628, 51}},
      {"menu author",
       SmallFont,
       across,
       4,
       none,
       CenterText,
       CenterText,
       319,
       58,
       "by the developers of The Ultimate Vorlen Kesh - write to us through the project's issue "
       "tracker",
       {11, 52, 628, 69}},
      {"menu heading",
       TriplexFont,
       across,
       3,
       none,
       LeftText,
       CenterText,
       150,
       130,
       "Menu : Make Your Choice...",
       {150, 71, 639, 158}},
      {"menu item",
       TriplexFont,
       across,
       3,
       none,
       LeftText,
       CenterText,
       150,
       180,
       "One Player : Computer chouses the colors",
       {150, 160, 639, 198}},
      {"menu item",
       TriplexFont,
       across,
       3,
       none,
       LeftText,
       CenterText,
       150,
       420,
       "Quit to DOS",
       {150, 400, 639, 438}},
      // Difficulty.
      {"column header",
       GothicFont,
       across,
       1,
       none,
       CenterText,
       CenterText,
       460,
       60,
       "10",
       {440, 40, 478, 78}},
      {"row header",
       GothicFont,
       across,
       1,
       none,
       CenterText,
       CenterText,
       60,
       460,
       "10",
       {40, 440, 78, 478}},
      {"holes",
       TriplexFont,
       across,
       4,
       none,
       CenterText,
       CenterText,
       280,
       20,
       "H o l e s",
       {40, 0, 479, 38}},
      {"colours",
       TriplexFont,
       VertDir,
       4,
       none,
       CenterText,
       CenterText,
       20,
       280,
       "C o l o r s",
       {0, 40, 38, 479}},
      {"difficulty",
       TriplexFont,
       across,
       3,
       none,
       CenterText,
       CenterText,
       560,
       250,
       "difficulty",
       {480, 230, 639, 270}},
      // Board for 10 holes (left edge 55) and 2 holes (left edge 255).
      {"row number",
       GothicFont,
       across,
       1,
       none,
       CenterText,
       CenterText,
       67,
       89,
       "12",
       {56, 76, 77, 103}},
      {"column number",
       GothicFont,
       across,
       1,
       none,
       CenterText,
       CenterText,
       565,
       445,
       "10",
       {551, 433, 579, 459}},
      {"title button",
       GothicFont,
       across,
       1,
       none,
       CenterText,
       CenterText,
       167,
       40,
       "Vorlen",
       {138, 31, 196, 49}},
      {"title button",
       GothicFont,
       across,
       1,
       none,
       CenterText,
       CenterText,
       167,
       60,
       "Kesh",
       {138, 51, 196, 69}},
      {"title button",
       GothicFont,
       across,
       1,
       none,
       CenterText,
       CenterText,
       287,
       40,
       "Vorlen",
       {258, 31, 316, 49}},
      // Game count.
      {"digit",
       TriplexFont,
       across,
       4,
       none,
       CenterText,
       CenterText,
       150,
       420,
       "9",
       {120, 400, 200, 438}},
      {"ok",
       TriplexFont,
       across,
       4,
       none,
       CenterText,
       CenterText,
       155,
       458,
       "Ok",
       {120, 440, 200, 479}},
      {"count heading",
       TriplexFont,
       across,
       4,
       none,
       CenterText,
       CenterText,
       369,
       100,
       "games ?",
       {201, 80, 639, 149}},
      {"count",
       fonts.lcom,
       across,
       12,
       none,
       LeftText,
       CenterText,
       250,
       250,
       "32767",
       {250, 150, 639, 350}},
      // Comparison, with 4 and with 10 holes.
      {"secret label",
       TriplexFont,
       across,
       4,
       none,
       RightText,
       CenterText,
       315,
       40,
       "Secret Code :",
       {0, 20, 342, 62}},
      {"secret label",
       TriplexFont,
       across,
       4,
       none,
       RightText,
       CenterText,
       285,
       40,
       "Secret Code :",
       {0, 20, 312, 62}},
      {"strategy",
       TriplexFont,
       across,
       4,
       none,
       CenterText,
       CenterText,
       480,
       100,
       "Strategy 2",
       {342, 80, 627, 128}},
      {"stop",
       TriplexFont,
       across,
       4,
       none,
       CenterText,
       CenterText,
       590,
       435,
       "Stop",
       {552, 412, 627, 467}},
      {"game label",
       TriplexFont,
       across,
       4,
       none,
       LeftText,
       CenterText,
       145,
       435,
       "Game  number",
       {145, 412, 389, 467}},
      {"game number",
       TriplexFont,
       across,
       4,
       none,
       RightText,
       CenterText,
       495,
       435,
       "32767",
       {390, 414, 495, 467}},
      {"size box",
       SmallFont,
       across,
       5,
       none,
       LeftText,
       CenterText,
       20,
       450,
       "10 Colors",
       {12, 440, 87, 467}},
      {"label",
       TriplexFont,
       across,
       0,
       {1, 1, 3, 4},
       LeftText,
       CenterText,
       30,
       180,
       "Trials :",
       {30, 142, 189, 205}},
      {"label",
       TriplexFont,
       across,
       0,
       {3, 5, 3, 4},
       LeftText,
       CenterText,
       360,
       230,
       "Time (100/sec) :",
       {360, 206, 519, 255}},
      {"label",
       TriplexFont,
       across,
       0,
       {31, 50, 3, 4},
       LeftText,
       CenterText,
       30,
       280,
       "Average Trial :",
       {30, 256, 189, 300}},
      {"label",
       TriplexFont,
       across,
       0,
       {4, 6, 3, 4},
       LeftText,
       CenterText,
       360,
       320,
       "Average Time :",
       {360, 301, 519, 367}},
      {"figure",
       SmallFont,
       across,
       7,
       none,
       RightText,
       CenterText,
       290,
       280,
       "   999.999",
       {190, 256, 295, 300}},
      {"figure",
       SmallFont,
       across,
       7,
       none,
       RightText,
       CenterText,
       620,
       320,
       "    12.345",
       {520, 301, 625, 367}},
      // Names.
      {"names help",
       TriplexFont,
       across,
       3,
       none,
       CenterText,
       CenterText,
       320,
       160,
       "if you want to play against the computer,",
       {0, 141, 639, 179}},
      {"names prompt",
       TriplexFont,
       across,
       3,
       none,
       LeftText,
       CenterText,
       80,
       300,
       "Second player's name: Wolfgangus",
       {80, 290, 639, 400}},
      // Intro card (80, 80)-(560, 400) and end card.
      {"intro title",
       fonts.bold,
       across,
       5,
       none,
       CenterText,
       CenterText,
       319,
       120,
       "VORLEN KESH",
       {81, 81, 559, 180}},
      {"intro credit",
       SansSerifFont,
       across,
       1,
       none,
       CenterText,
       CenterText,
       320,
       220,
       "Programmed by",
       {81, 200, 559, 240}},
      {"intro author",
       fonts.tscr,
       across,
       0,
       {216, 200, 216, 200},
       CenterText,
       CenterText,
       320,
       220,
       "The Vorlen Kesh developers",
       {81, 81, 559, 399}},
      {"intro contact",
       SmallFont,
       across,
       6,
       none,
       CenterText,
       CenterText,
       320,
       260,
       "Write to us through the project's issue tracker",
       {81, 241, 559, 300}},
      {"intro date",
       TriplexFont,
       across,
       2,
       none,
       CenterText,
       CenterText,
       320,
       320,
       "March MCMXCIII",
       {81, 301, 559, 399}},
      {"intro hint",
       SmallFont,
       across,
       5,
       none,
       RightText,
       CenterText,
       639,
       440,
       "Hit Mouse-Right",
       {0, 401, 639, 479}},
      {"end",
       fonts.lcom,
       across,
       9,
       none,
       CenterText,
       CenterText,
       319,
       239,
       "The End",
       {40, 40, 599, 439}},
  };
  for (const Fit& fit : fits) {
    SetTextStyle(fit.font, fit.direction, fit.size == 0 ? 4 : fit.size);
    if (fit.size == 0) SetUserCharSize(fit.user[0], fit.user[1], fit.user[2], fit.user[3]);
    SetTextJustify(fit.horizontal, fit.vertical);
    const Box ink = Draw(fit.x, fit.y, fit.text);
    EXPECT_FALSE(ink.Empty()) << fit.where << " \"" << fit.text << "\" draws nothing";
    EXPECT_TRUE(ink.left >= fit.room.left && ink.right <= fit.room.right &&
                ink.top >= fit.room.top && ink.bottom <= fit.room.bottom)
        << fit.where << " \"" << fit.text << "\": ink " << ink.Text() << " outside "
        << fit.room.Text();
  }
}

TEST_F(Text, TheBoldLettersFillFromTheirInsidePointsWithoutLeaking) {
  // The intro's title: a card, the outlines in colour 0, each letter flood-filled.
  SetFillStyle(SolidFill, 10);
  Bar(80, 80, 560, 400);
  SetTextStyle(fonts.bold, HorizDir, 5);
  SetTextJustify(CenterText, CenterText);
  SetColor(0);
  const std::string title = "VORLEN KESH";
  OutTextXY(319, 120, title);
  const std::vector<Point> points = TextFillPoints(319, 120, title);
  ASSERT_EQ(points.size(), title.size());
  const Box around{80, 80, 560, 400};
  const int colours[] = {1, 5, 2, 7, 6, 3, 9, 4, 8, 11};
  int letter = 0;
  for (std::size_t i = 0; i < title.size(); ++i) {
    if (title[i] == ' ') {
      EXPECT_EQ(points[i].x, -1);
      continue;
    }
    ASSERT_EQ(GetPixel(points[i].x, points[i].y), 10) << "letter " << title[i];
    SetFillStyle(SolidFill, colours[letter]);
    FloodFill(points[i].x, points[i].y, 0);
    // A letter's inside is large and stays well inside the card's middle band.
    EXPECT_GT(CountColour(colours[letter]), 150) << "letter " << title[i];
    ++letter;
  }
  for (int y = around.top; y <= around.bottom; ++y) {
    for (int x = around.left; x <= around.right; ++x) {
      const int pixel = GetPixel(x, y);
      if (y < 95 || y > 145) {
        ASSERT_EQ(pixel, 10) << "the fill leaked to " << x << ", " << y;
      }
    }
  }
  EXPECT_EQ(GetPixel(81, 120), 10);
  EXPECT_EQ(GetPixel(558, 120), 10);
}

}  // namespace
