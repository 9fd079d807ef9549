// Stroked text: where it goes, how wide it is, and that the glyphs kept draw what their strokes
// draw. (That every text of the game fits the screen is checked by running the screens: see
// tests/scenarios/text_boxes.sh.)
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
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

// The ink box holds every pixel the text draws, and not much more: in every direction and
// justification, within a viewport; blanks draw nothing and have an empty box.
TEST_F(Text, TheInkBoxHoldsEveryPixelTheTextDraws) {
  struct Case {
    int font;
    int size;
    const char* text;
  };
  const Case cases[] = {{SmallFont, 7, "     4.667"},
                        {TriplexFont, 4, "32767"},
                        {fonts.bold, 5, "Vorlen Kesh"},
                        {GothicFont, 3, "gjpqy"},
                        {DefaultFont, 2, "Ww"}};
  for (const Case& c : cases) {
    for (const int direction : {HorizDir, VertDir}) {
      for (int justify = 0; justify < 9; ++justify) {
        SetViewPort(0, 0, 639, 479, true);
        ClearViewPort();
        SetViewPort(30, 20, 600, 450, true);
        SetTextStyle(c.font, direction, c.size);
        SetTextJustify(justify % 3, justify / 3);
        SetColor(15);
        OutTextXY(280, 200, c.text);
        const Box ink = InkBox();
        const TextArea box = TextInkBox(280, 200, c.text);
        SCOPED_TRACE(std::string(c.text) + " in font " + std::to_string(c.font) + ", direction " +
                     std::to_string(direction) + ", justification " + std::to_string(justify) +
                     ": drawn " + ink.Text());
        EXPECT_LE(box.left, ink.left);
        EXPECT_LE(box.top, ink.top);
        EXPECT_GE(box.right, ink.right);
        EXPECT_GE(box.bottom, ink.bottom);
        // No wider than the pen's start and the glyphs themselves reach.
        EXPECT_LE((box.right - box.left) * (box.bottom - box.top),
                  2 * (ink.right - ink.left + 2) * (ink.bottom - ink.top + 2));
      }
    }
  }
  SetViewPort(0, 0, 639, 479, true);
  SetTextStyle(SmallFont, HorizDir, 7);
  const TextArea blank = TextInkBox(100, 100, "   ");
  EXPECT_GT(blank.left, blank.right);
}

// A text rewritten over another, character by character, leaves the picture of the new text
// written alone on the background, and its placement is the new text's: texts that keep, change,
// gain and lose characters, that move (a right-justified figure one digit longer), that hold
// blanks or glyphs whose boxes overlap, and one longer than the characters marked one by one; in
// a viewport, in both directions. Outside the area it may erase, what the old text left stays.
TEST_F(Text, ARewrittenTextLeavesThePictureOfTheNewTextAlone) {
  struct Case {
    int font;
    int size;
    int direction;
    int justify;
    std::string before;
    std::string after;
  };
  std::string longAfter(70, '8');
  longAfter[40] = '9';
  const Case cases[] = {
      {TriplexFont, 4, HorizDir, RightText, "12349", "12350"},
      {TriplexFont, 4, HorizDir, RightText, "99", "100"},
      {TriplexFont, 4, HorizDir, RightText, "100", "99"},
      {SmallFont, 7, HorizDir, RightText, "     4.667", "     4.668"},
      {SmallFont, 7, HorizDir, LeftText, "Ww", "W"},
      {GothicFont, 3, HorizDir, CenterText, "gjpqy", "gjpqz"},
      {fonts.scri, 5, HorizDir, LeftText, "Vorlen", "Varlen"},
      {fonts.tscr, 4, HorizDir, LeftText, "flying", "flyinq"},
      {DefaultFont, 2, HorizDir, LeftText, "Ww", "wW"},
      {TriplexFont, 4, VertDir, CenterText, "123", "124"},
      {SmallFont, 4, HorizDir, LeftText, std::string(70, '8'), longAfter},
      {SmallFont, 7, HorizDir, RightText, "5", "5"},
  };
  std::vector<std::string> heard;
  SetTextListener([&](int, int, int, std::string_view text) { heard.emplace_back(text); });
  const auto picture = [] {
    return std::vector<std::uint8_t>(TheScreen().pixels.begin(), TheScreen().pixels.end());
  };
  const auto write = [](const std::string& text) {
    SetViewPort(0, 0, 639, 479, true);
    ClearViewPort();
    SetViewPort(30, 20, 600, 450, true);
    OutTextXY(300, 200, text);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.before + "\" to \"" + c.after + "\" in font " + std::to_string(c.font) +
                 ", direction " + std::to_string(c.direction));
    SetTextStyle(c.font, c.direction, c.size);
    SetTextJustify(c.justify, CenterText);
    SetColor(6);
    write(c.after);
    const std::vector<std::uint8_t> alone = picture();
    std::vector<PlacedCharacter> expected;
    const TextArea expectedInk = PlaceText(300, 200, c.after, expected);

    // Over the whole screen.
    write(c.before);
    std::vector<PlacedCharacter> placed;
    PlaceText(300, 200, c.before, placed);
    heard.clear();
    const RewrittenText rewritten =
        RewriteText(300, 200, c.after, TextArea{0, 0, 639, 479}, 0, placed);
    EXPECT_EQ(picture(), alone);
    EXPECT_EQ(heard, std::vector<std::string>{c.after});
    ASSERT_EQ(placed.size(), expected.size());
    for (std::size_t k = 0; k < placed.size(); ++k) {
      EXPECT_EQ(placed[k].code, expected[k].code);
      EXPECT_EQ(placed[k].penX, expected[k].penX);
      EXPECT_EQ(placed[k].penY, expected[k].penY);
      EXPECT_EQ(placed[k].ink.left, expected[k].ink.left);
      EXPECT_EQ(placed[k].ink.bottom, expected[k].ink.bottom);
    }
    EXPECT_EQ(rewritten.ink.left, expectedInk.left);
    EXPECT_EQ(rewritten.ink.right, expectedInk.right);
    EXPECT_EQ(rewritten.erased.Empty(), c.before == c.after);

    // Within the left half of the screen only: the right half keeps the old text's pixels too.
    write(c.before);
    const std::vector<std::uint8_t> old = picture();
    PlaceText(300, 200, c.before, placed);
    RewriteText(300, 200, c.after, TextArea{0, 0, 319, 479}, 0, placed);
    const std::vector<std::uint8_t> rewrittenHalf = picture();
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) {
        const std::size_t at = static_cast<std::size_t>(y * ScreenWidth + x);
        const int want = x < 320 ? alone[at] : (alone[at] | old[at]);
        ASSERT_EQ(rewrittenHalf[at], want) << "at " << x << "," << y;
      }
    }
  }
  SetTextListener(nullptr);
  SetViewPort(0, 0, 639, 479, true);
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
        // TextBox says where that box is, as the headless trace reports it.
        const TextArea box = TextBox(320, 240, "HHH");
        EXPECT_EQ(box.left, left);
        EXPECT_EQ(box.right, left + width);
        EXPECT_EQ(box.top, bottom - height);
        EXPECT_EQ(box.bottom, bottom);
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
  const TextArea box = TextBox(100, 240, "HHH");
  EXPECT_EQ(box.left, ink.left);
  EXPECT_EQ(box.right, ink.right);
  EXPECT_LE(box.top, ink.top);
  EXPECT_GE(box.bottom, ink.bottom);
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
