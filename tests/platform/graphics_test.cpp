// The drawing primitives, pixel by pixel.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/desktop/png.h"
#include "support/graphics.h"

namespace {

// Each test gets a new fixture, and SetUp opens the graphics before its body runs. The tests count
// on a screen of colour 0 at that point, since several of them check for 0 without clearing first.
// Colour, fill style, write mode and viewport stay set from one drawing call to the next, so the
// order of the setters inside a test matters.
class Graphics : public ::testing::Test {
 protected:
  void SetUp() override { fonts = OpenTestGraphics(); }
  UserFonts fonts{};
};

// The drawing colour is set to 5 although Bar should not use it: an outline would show up as
// pixels of 5. The second case gives the corners of the first in reverse order, the third is a
// single pixel.
TEST_F(Graphics, BarCoversBothCornersWithNoOutline) {
  struct Case {
    int x1, y1, x2, y2;
  };
  for (const Case c : {Case{10, 20, 30, 40}, Case{30, 40, 10, 20}, Case{5, 5, 5, 5}}) {
    ClearViewPort();
    SetColor(5);
    SetFillStyle(SolidFill, 4);
    Bar(c.x1, c.y1, c.x2, c.y2);
    const int left = std::min(c.x1, c.x2), right = std::max(c.x1, c.x2);
    const int top = std::min(c.y1, c.y2), bottom = std::max(c.y1, c.y2);
    for (const auto& [x, y] :
         {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}}) {
      EXPECT_EQ(GetPixel(x, y), 4) << x << ", " << y;
    }
    // Both corners belong to the bar, hence the + 1: from 10 to 30 and from 20 to 40 is 21 by 21,
    // 441 pixels. An exact count also catches paint outside the corners.
    EXPECT_EQ(CountColour(4), (right - left + 1) * (bottom - top + 1));
    EXPECT_EQ(CountColour(5), 0);
  }
}

TEST_F(Graphics, RectangleAndLineCoverTheirEndPoints) {
  SetColor(6);
  Rectangle(100, 50, 140, 90);
  for (const auto& [x, y] :
       {std::pair{100, 50}, {140, 50}, {100, 90}, {140, 90}, {120, 50}, {100, 70}}) {
    EXPECT_EQ(GetPixel(x, y), 6) << x << ", " << y;
  }
  EXPECT_EQ(GetPixel(120, 70), 0);
  EXPECT_EQ(GetPixel(99, 50), 0);
  // The sides run from 100 to 140 and from 50 to 90, 41 pixels each. The four corners are shared,
  // so the outline is 4 * 41 - 4 = 160 pixels.
  EXPECT_EQ(CountColour(6), 4 * 40);

  struct Case {
    int x1, y1, x2, y2;
  };
  const Case lines[] = {{10, 10, 60, 10}, {10, 10, 10, 60}, {10, 10, 60, 60}, {60, 10, 10, 30},
                        {10, 60, 25, 10}, {7, 7, 7, 7},     {50, 40, 10, 38}};
  for (const Case& c : lines) {
    ClearViewPort();
    Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(GetPixel(c.x1, c.y1), 6);
    EXPECT_EQ(GetPixel(c.x2, c.y2), 6);
    // One pixel per step of the longer axis, each next to the one before.
    EXPECT_EQ(CountColour(6), std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1);
  }
}

TEST_F(Graphics, DrawingIsRelativeToTheViewportAndClippedAtItsEdges) {
  SetViewPort(100, 100, 199, 149, true);
  SetColor(3);
  Line(-50, 10, 300, 10);
  SetFillStyle(SolidFill, 2);
  // Clipping leaves one pixel of this bar, the viewport's own (0, 0), which is (100, 100) on the
  // screen.
  Bar(-10, -10, 0, 0);
  FillEllipse(99, 49, 20, 20);
  EXPECT_EQ(GetPixel(0, 0), 2);
  // GetPixel counts from the viewport too, so the full screen has to be set again before pixels
  // are read by their screen coordinates.
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  EXPECT_EQ(GetPixel(100, 100), 2);
  EXPECT_EQ(GetPixel(100, 110), 3);
  EXPECT_EQ(GetPixel(199, 110), 3);
  EXPECT_EQ(GetPixel(99, 110), 0);
  EXPECT_EQ(GetPixel(200, 110), 0);
  // The bar's one pixel gives the left and top of the box. The ellipse is centred on the
  // viewport's last pixel, (199, 149), so it gives the right and bottom, and three quarters of it
  // must have been cut away.
  const Box box = InkBox();
  EXPECT_EQ(box.Text(), "(100, 100)-(199, 149)");

  // Without clipping, drawing goes on past the viewport; ClearViewPort clears only the viewport.
  SetViewPort(100, 100, 199, 149, false);
  // On the screen this line runs from x = 50 to x = 400 at y = 120. Clearing the viewport takes
  // out 100 to 199 and leaves the parts on both sides.
  Line(-50, 20, 300, 20);
  ClearViewPort();
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  EXPECT_EQ(GetPixel(50, 120), 3);
  EXPECT_EQ(GetPixel(150, 120), 0);
  EXPECT_EQ(GetPixel(250, 120), 3);
}

TEST_F(Graphics, ExclusiveOrTwiceRestoresTheScreen) {
  SetFillStyle(SolidFill, 9);
  Bar(50, 50, 400, 300);
  SetColor(12);
  FillEllipse(200, 150, 60, 40);
  // This is a copy, so the drawing that follows does not change it.
  const Framebuffer before = TheScreen();

  SetWriteMode(XorPut);
  SetColor(12);
  SetTextStyle(TriplexFont, HorizDir, 4);
  const auto drawAll = [&] {
    // The shapes cross ground of several colours. On the bar, 9 xor 12 is 5, and the second pass
    // turns it back, 5 xor 12 being 9.
    Line(0, 0, 639, 479);
    Rectangle(60, 60, 300, 200);
    Circle(200, 150, 50);
    Arc(200, 150, 30, 300, 70);
    OutTextXY(80, 250, "Exclusive or, twice");
    SetTextStyle(fonts.tscr, HorizDir, 1);
    SetUserCharSize(108, 200, 108, 200);
    OutTextXY(100, 100, "The Vorlen Kesh Developers");
    // The second run must begin with the text style the first began with. Otherwise its first text
    // would come out in the other font and size, and would not cancel the first.
    SetTextStyle(TriplexFont, HorizDir, 4);
  };
  drawAll();
  // Without this check, drawing that does nothing at all would pass the comparison after the
  // second run.
  EXPECT_NE(TheScreen().pixels, before.pixels);
  drawAll();
  EXPECT_EQ(TheScreen().pixels, before.pixels);

  // Each pixel of one call is flipped once, so on black an exclusive-or text looks exactly as
  // the same text copied, joints and corners included.
  const auto drawOnBlack = [](int mode) {
    ClearViewPort();
    SetWriteMode(mode);
    Rectangle(10, 10, 20, 20);
    OutTextXY(30, 100, "WAVE");
    return TheScreen().pixels;
  };
  const auto xorred = drawOnBlack(XorPut);
  // This counts the exclusive-or picture, so it must come before drawOnBlack clears the screen
  // again. The rectangle has just 40 pixels, so more than 100 means that the text was drawn as
  // well.
  EXPECT_GT(CountColour(12), 100);
  EXPECT_EQ(xorred, drawOnBlack(CopyPut));
}

TEST_F(Graphics, APatchPutBackRestoresWhatLayUnderIt) {
  // An image takes 4 bytes ahead of its pixels and then one byte for each pixel, both corners
  // included: 4 + 441 = 445 here.
  EXPECT_EQ(ImageSize(10, 10, 30, 30), 4u + 21 * 21);
  SetColor(1);
  for (int i = 0; i < 40; ++i) Line(100 + i, 100, 140, 100 + i);
  const Framebuffer before = TheScreen();
  std::vector<std::uint8_t> patch(ImageSize(10, 10, 30, 30));
  // The patch spans 110 to 130 both ways, exactly the reach of the ellipse of radius 10 around
  // (120, 120), so putting it back must undo all of it.
  GetImage(110, 110, 130, 130, patch.data());
  SetColor(0);
  SetFillStyle(SolidFill, 4);
  FillEllipse(120, 120, 10, 10);
  EXPECT_NE(TheScreen().pixels, before.pixels);
  PutImage(110, 110, patch.data(), CopyPut);
  EXPECT_EQ(TheScreen().pixels, before.pixels);
}

// A patch put in copy mode lands pixel for pixel where it fits the clip area, whole or cut at
// the viewport's or the screen's edges.
TEST_F(Graphics, APatchIsCopiedWhereItFitsTheClipArea) {
  std::vector<std::uint8_t> patch(ImageSize(0, 0, 22, 16));
  for (int y = 0; y < 17; ++y) {
    // Neighbours differ by 7 along a row and by 3 down a column, modulo 16, so a patch that lands
    // one pixel off does not match.
    for (int x = 0; x < 23; ++x) PutPixel(x, y, (x * 7 + y * 3) % 16);
  }
  GetImage(0, 0, 22, 16, patch.data());
  struct Case {
    ViewPort view;
    int x;
    int y;
  };
  // In turn: whole on the screen, cut at the right and bottom, cut at the left and top, whole in a
  // viewport, cut by that viewport, and the same place unclipped. At 190 the patch covers screen
  // columns 290 to 312, of which the clipped viewport keeps 290 to 300.
  const Case cases[] = {
      {{0, 0, 639, 479, true}, 300, 200},    {{0, 0, 639, 479, true}, 630, 470},
      {{0, 0, 639, 479, true}, -5, -3},      {{100, 50, 300, 200, true}, 10, 20},
      {{100, 50, 300, 200, true}, 190, 140}, {{100, 50, 300, 200, false}, 190, 140}};
  for (const Case& c : cases) {
    // The case before left its own viewport set, and the background has to cover the whole screen.
    SetViewPort(0, 0, 639, 479, true);
    SetFillStyle(SolidFill, 9);
    Bar(0, 0, 639, 479);
    std::vector<std::uint8_t> expected(TheScreen().pixels.begin(), TheScreen().pixels.end());
    const int right = c.view.clip ? c.view.right : ScreenWidth - 1;
    const int bottom = c.view.clip ? c.view.bottom : ScreenHeight - 1;
    const int left = c.view.clip ? c.view.left : 0;
    const int top = c.view.clip ? c.view.top : 0;
    for (int y = 0; y < 17; ++y) {
      for (int x = 0; x < 23; ++x) {
        const int sx = c.view.left + c.x + x;
        const int sy = c.view.top + c.y + y;
        if (sx >= left && sx <= right && sy >= top && sy <= bottom) {
          // The expected screen is worked out without PutImage: row by row from the byte after the
          // 4 leading ones, 23 to a row.
          expected[sy * ScreenWidth + sx] = patch[4 + y * 23 + x];
        }
      }
    }
    SetViewPort(c.view.left, c.view.top, c.view.right, c.view.bottom, c.view.clip);
    PutImage(c.x, c.y, patch.data(), CopyPut);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), TheScreen().pixels.begin()))
        << "at " << c.x << ", " << c.y << " in the viewport from " << c.view.left << ", "
        << c.view.top;
  }
  SetViewPort(0, 0, 639, 479, true);
}

TEST_F(Graphics, FloodFillStopsAtTheBorderColour) {
  // A closed frame, a diagonal side that a 4-connected fill cannot slip through, and a pixel of
  // another colour inside that the fill covers.
  SetColor(5);
  Line(100, 100, 200, 100);
  Line(200, 100, 200, 200);
  Line(200, 200, 100, 100);
  PutPixel(190, 120, 7);
  SetColor(6);
  Line(0, 300, 639, 300);
  SetFillStyle(SolidFill, 3);
  FloodFill(180, 110, 5);
  // Inside: 100 < y < x < 200.
  int inside = 0;
  // Row 101 has 98 pixels, from 102 to 199, and row 198 has one, 4851 in all. The count after the
  // loops must equal this, so paint that leaked out of the triangle would fail it.
  for (int y = 101; y < 200; ++y) {
    for (int x = y + 1; x < 200; ++x) {
      ASSERT_EQ(GetPixel(x, y), 3) << x << ", " << y;
      ++inside;
    }
  }
  EXPECT_EQ(CountColour(3), inside);
  EXPECT_EQ(GetPixel(150, 150), 5);
  EXPECT_EQ(GetPixel(201, 150), 0);

  // From a border pixel nothing is filled; another colour's line does not stop the fill.
  FloodFill(150, 100, 5);
  EXPECT_EQ(GetPixel(150, 99), 0);
  SetFillStyle(SolidFill, 2);
  // This fill starts outside the triangle. It crosses the line of colour 6 at y = 300 and paints
  // over it, while the sides of colour 5 keep it from the 3 inside.
  FloodFill(10, 10, 5);
  EXPECT_EQ(GetPixel(10, 400), 2);
  EXPECT_EQ(GetPixel(10, 300), 2);
  EXPECT_EQ(GetPixel(180, 110), 3);
}

TEST_F(Graphics, CirclesAndArcsPassThroughTheAxisPoints) {
  for (int r = 1; r <= 40; ++r) {
    ClearViewPort();
    SetColor(2);
    Circle(320, 240, r);
    for (const auto& [x, y] :
         {std::pair{320 + r, 240}, {320 - r, 240}, {320, 240 + r}, {320, 240 - r}}) {
      ASSERT_EQ(GetPixel(x, y), 2) << "radius " << r << " at " << x << ", " << y;
    }
    const Box box = InkBox();
    ASSERT_EQ(box.Text(), (Box{320 - r, 240 - r, 320 + r, 240 + r}.Text())) << "radius " << r;
    // Symmetric, and every pixel within half a pixel or so of the radius.
    for (int y = 240 - r; y <= 240 + r; ++y) {
      for (int x = 320 - r; x <= 320 + r; ++x) {
        if (GetPixel(x, y) != 2) continue;
        // The centre is (320, 240), so 640 - x and 480 - y mirror a pixel across it.
        ASSERT_EQ(GetPixel(640 - x, y), 2);
        ASSERT_EQ(GetPixel(x, 480 - y), 2);
        ASSERT_NEAR(std::hypot(x - 320, y - 240), r, 0.75) << "radius " << r;
      }
    }
  }

  // A quarter arc from 3 o'clock to 12 o'clock, ends included, and nothing of the rest.
  ClearViewPort();
  // Angles are in degrees and run anticlockwise from 3 o'clock, while y grows downwards, so 90
  // degrees is at 240 - 12 = 228.
  Arc(320, 240, 0, 90, 12);
  EXPECT_EQ(GetPixel(332, 240), 2);
  EXPECT_EQ(GetPixel(320, 228), 2);
  EXPECT_EQ(InkBox().Text(), "(320, 228)-(332, 240)");
  // Arcs that run through 3 o'clock, and ends between two outline points.
  ClearViewPort();
  Arc(320, 240, 338, 360, 12);
  Arc(320, 240, 0, 24, 12);
  EXPECT_EQ(GetPixel(332, 240), 2);
  const Box around = InkBox();
  EXPECT_EQ(around.right, 332);
  EXPECT_LE(around.top, 236);
  EXPECT_GE(around.bottom, 244);
  ClearViewPort();
  // A start above the end runs on through 0, giving 60 degrees here. Its ends lie at 20 * cos 30,
  // about 17.3 right of the centre, hence column 337; the arc the other way round would reach
  // column 300.
  Arc(320, 240, 330, 30, 20);
  EXPECT_EQ(InkBox().left, 337);
  EXPECT_EQ(InkBox().right, 340);
}

TEST_F(Graphics, FillEllipseFillsInsideItsOutline) {
  SetColor(0);
  SetFillStyle(SolidFill, 14);
  Bar(0, 0, 639, 479);
  for (int r : {5, 10, 11, 12}) {
    SetFillStyle(SolidFill, 4);
    // The centres move with the radius so that the four do not touch. For radius 5 the centre is
    // at 300, the fill reaches 304, the outline of colour 0 is at 305 and the background of 14
    // begins at 306.
    FillEllipse(100 + 40 * r, 100, r, r);
    EXPECT_EQ(GetPixel(100 + 40 * r, 100), 4);
    EXPECT_EQ(GetPixel(100 + 41 * r, 100), 0);
    EXPECT_EQ(GetPixel(100 + 41 * r + 1, 100), 14);
    EXPECT_EQ(GetPixel(100 + 40 * r, 100 - r), 0);
    EXPECT_EQ(GetPixel(100 + 40 * r + r - 1, 100), 4);
  }
  // The outline is the circle of the same radius.
  ClearViewPort();
  SetColor(3);
  Circle(200, 200, 10);
  const Framebuffer circle = TheScreen();
  ClearViewPort();
  // Filling with 0 on a screen of 0 leaves just the outline in colour 3 to compare with the
  // circle.
  SetFillStyle(SolidFill, 0);
  FillEllipse(200, 200, 10, 10);
  EXPECT_EQ(TheScreen().pixels, circle.pixels);
  // An ellipse reaches its two radii.
  ClearViewPort();
  SetFillStyle(SolidFill, 1);
  FillEllipse(300, 300, 30, 8);
  EXPECT_EQ(InkBox().Text(), "(270, 292)-(330, 308)");
}

TEST_F(Graphics, InsideFilledEllipseIsWhereTheFillColourStays) {
  struct Case {
    int rx, ry;
  };
  for (const Case c : {Case{10, 10}, Case{5, 5}, Case{30, 8}, Case{3, 12}, Case{1, 1}}) {
    ClearViewPort();
    SetColor(2);
    SetFillStyle(SolidFill, 4);
    FillEllipse(200, 200, c.rx, c.ry);
    // The scan goes two pixels beyond the radii, so it takes in the outline and the ground
    // outside. Both must count as not inside, since the fill colour does not stay there.
    for (int dy = -c.ry - 2; dy <= c.ry + 2; ++dy) {
      for (int dx = -c.rx - 2; dx <= c.rx + 2; ++dx) {
        EXPECT_EQ(InsideFilledEllipse(dx, dy, c.rx, c.ry), GetPixel(200 + dx, 200 + dy) == 4)
            << c.rx << " x " << c.ry << " at " << dx << ", " << dy;
      }
    }
  }
}

TEST_F(Graphics, ColoursAboveFifteenShowModuloSixteen) {
  // 99 is 6 * 16 + 3, so it shows as 3, and the fill colour 21 shows as 5.
  SetColor(99);
  EXPECT_EQ(GetColor(), 3);
  Line(0, 0, 10, 0);
  EXPECT_EQ(GetPixel(5, 0), 3);
  SetFillStyle(SolidFill, 21);
  Bar(0, 10, 5, 15);
  EXPECT_EQ(GetPixel(2, 12), 5);
}

TEST_F(Graphics, ThePaletteChangesWhatIsAlreadyDrawn) {
  struct Case {
    int value;
    Rgb rgb;
  };
  // The colours of the game's palette and of the intro.
  const Case table[] = {{4, {170, 0, 0}},     {62, {255, 255, 85}}, {1, {0, 0, 170}},
                        {46, {255, 170, 85}}, {52, {255, 85, 0}},   {2, {0, 170, 0}},
                        {56, {85, 85, 85}},   {7, {170, 170, 170}}, {5, {170, 0, 170}},
                        {3, {0, 170, 170}},   {16, {0, 85, 0}},     {63, {255, 255, 255}},
                        {32, {85, 0, 0}},     {20, {170, 85, 0}},   {24, {0, 85, 85}},
                        {60, {255, 85, 85}},  {0, {0, 0, 0}}};
  for (const Case& c : table) {
    // The low three bits of an EGA value add 170 to blue, green and red, and the next three add 85
    // in the same order. So 46, which is 32 + 8 + 4 + 2, gives red 255, green 170 and blue 85.
    const Rgb rgb = EgaToRgb(c.value);
    EXPECT_EQ(rgb.red, c.rgb.red) << c.value;
    EXPECT_EQ(rgb.green, c.rgb.green) << c.value;
    EXPECT_EQ(rgb.blue, c.rgb.blue) << c.value;
  }

  SetFillStyle(SolidFill, 10);
  Bar(0, 0, 9, 9);
  EXPECT_EQ(RenderScreen(TheScreen()).samples[0], 85);  // default entry 10 is EGA 58
  // The screen keeps colour numbers, not RGB, so the bar turns from entry 58 to 60 at the next
  // rendering without being drawn again. The first three samples are the red, green and blue of
  // the top left pixel.
  SetPalette(10, 60);
  const RgbImage shown = RenderScreen(TheScreen());
  EXPECT_EQ(shown.samples[0], 255);
  EXPECT_EQ(shown.samples[1], 85);
  EXPECT_EQ(shown.samples[2], 85);
}

}  // namespace
