// PNG files of the screen, and golden pictures of what the fonts and shapes look like.
#include "platform/desktop/png.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/graphics.h"

namespace {

TEST(Png, WritesTheScreenThroughThePaletteAndReadsItBack) {
  OpenTestGraphics();
  SetFillStyle(SolidFill, 12);
  Bar(0, 0, 319, 479);
  // The palette changes after the bar is drawn, so the picture must look colours up when it is
  // rendered and not when they are drawn.
  SetPalette(12, 20);
  const RgbImage shown = RenderScreen(TheScreen());
  EXPECT_EQ(shown.width, 640);
  EXPECT_EQ(shown.samples[0], 170);
  EXPECT_EQ(shown.samples[1], 85);
  // The red sample of the first pixel to the right of the bar, which ends at column 319.
  EXPECT_EQ(shown.samples[3 * 320], 0);
  const std::string path = ::testing::TempDir() + "png_test.png";
  ASSERT_TRUE(WritePng(path, shown));
  const std::optional<RgbImage> read = ReadPng(path);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, shown);
  std::remove(path.c_str());
  // A folder that does not exist is reported by the return value, both in writing and in reading.
  EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", shown));
  EXPECT_FALSE(ReadPng("/nonexistent-folder/x.png").has_value());
}

// Compares the screen with a reference picture. A missing reference fails; a different one
// fails and leaves <name>-actual.png beside the test binary. VK_UPDATE_GOLDEN=1 rewrites it.
void ExpectGolden(const std::string& name) {
  const std::string reference = std::string(VK_GOLDEN_DIR) + "/" + name + ".png";
  const RgbImage screen = RenderScreen(TheScreen());
  // The new reference is written first and then read back below, so an update also goes through
  // the comparison.
  if (std::getenv("VK_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(WritePng(reference, screen));
  }
  const std::optional<RgbImage> expected = ReadPng(reference);
  if (!expected || *expected != screen) {
    const std::string actual = name + "-actual.png";
    // Written before FAIL, which returns from the function at once.
    WritePng(actual, screen);
    FAIL() << (expected ? "the screen differs from " : "there is no reference ") << reference
           << "; what was drawn is in " << actual;
  }
}

TEST(Golden, TheFontsAtSeveralSizes) {
  const UserFonts fonts = OpenTestGraphics();
  SetFillStyle(SolidFill, 15);
  Bar(0, 0, 639, 479);
  SetColor(0);
  const std::pair<int, const char*> faces[] = {{TriplexFont, "Triplex"},     {SmallFont, "Small"},
                                               {SansSerifFont, "SansSerif"}, {GothicFont, "Gothic"},
                                               {fonts.scri, "scri"},         {fonts.bold, "bold"},
                                               {fonts.lcom, "lcom"},         {fonts.tscr, "tscr"}};
  int y = 30;
  for (const auto& [font, name] : faces) {
    SetTextJustify(LeftText, BottomText);
    int x = 5;
    for (const int size : {1, 2, 4, 6}) {
      SetTextStyle(font, HorizDir, size);
      const std::string text = std::string(name) + std::to_string(size) + " Ag";
      OutTextXY(x, y, text);
      // The next sample starts where the measured width ends, plus 10, so a change in TextWidth
      // moves the later samples and shows in the picture too.
      x += TextWidth(text) + 10;
    }
    // Eight faces from 30 in steps of 58 put the last baseline at 436, still on the screen.
    y += 58;
  }
  SetTextStyle(TriplexFont, VertDir, 2);
  OutTextXY(630, 470, "Upward 0123456789");
  ExpectGolden("fonts");
}

TEST(Golden, ShapesAndTheFilledTitle) {
  const UserFonts fonts = OpenTestGraphics();
  SetFillStyle(SolidFill, 14);
  Bar(0, 0, 639, 479);
  SetColor(0);
  SetFillStyle(SolidFill, 4);
  // The centres run from 60 to 500, 40 apart, so even the largest neighbours, with radii 11 and
  // 12, do not touch.
  for (int r = 1; r <= 12; ++r) FillEllipse(20 + r * 40, 40, r, r);
  SetColor(1);
  for (int r = 1; r <= 12; ++r) Circle(20 + r * 40, 90, r);
  // A peg hole's rings and bevel, and an empty pin hole.
  SetColor(7);
  Arc(100, 160, 210, 330, 8);
  Arc(100, 160, 10, 170, 6);
  SetColor(5);
  Circle(100, 160, 7);
  SetColor(8);
  Arc(100, 160, 30, 140, 8);
  Arc(100, 160, 220, 320, 6);
  SetColor(7);
  Arc(100, 160, 204, 338, 12);
  SetColor(8);
  Arc(100, 160, 24, 155, 12);
  SetColor(13);
  SetFillStyle(SolidFill, 0);
  FillEllipse(100, 160, 3, 3);
  SetFillStyle(SolidFill, 10);
  Bar(80, 220, 560, 360);
  SetTextStyle(fonts.bold, HorizDir, 5);
  SetTextJustify(CenterText, CenterText);
  // The letters are drawn in 0, the same colour FloodFill is given as its border below; with
  // another colour here the fills would not stop at the outlines.
  SetColor(0);
  OutTextXY(320, 260, "VORLEN KESH");
  // Ten colours for the ten letters of the title. A longer title needs more of them, because the
  // loop does not check the end of the array.
  const int colours[] = {1, 5, 2, 7, 6, 3, 9, 4, 8, 11};
  int letter = 0;
  // Asked with the text and anchor of the OutTextXY call, while its font, size and justification
  // are still set, so that the points belong to the letters as drawn.
  for (const Point& p : TextFillPoints(320, 260, "VORLEN KESH")) {
    // Skipped before the colour is taken, so a point with a negative x uses up none.
    if (p.x < 0) continue;
    SetFillStyle(SolidFill, colours[letter++]);
    FloodFill(p.x, p.y, 0);
  }
  SetTextStyle(TriplexFont, VertDir, 4);
  SetColor(5);
  OutTextXY(20, 280, "C o l o r s");
  ExpectGolden("shapes");
}

}  // namespace
