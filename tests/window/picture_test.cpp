// The picture in the window: where it goes at every size, how the pointer maps to it and back,
// how it is scaled, and which parts of it are drawn again.
#include "platform/hosting/picture.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

// GoogleTest finds this overload through the type of its argument, so it stands outside the
// unnamed namespace below, where that lookup would not reach it. Failed comparisons then show the
// coordinates.
void PrintTo(const WindowPoint& point, std::ostream* out) {
  *out << "(" << point.x << ", " << point.y << ")";
}

void PrintTo(const Viewport& rect, std::ostream* out) {
  *out << rect.w << " x " << rect.h << " at (" << rect.x << ", " << rect.y << ")";
}

namespace {

// One row of the table: the size of the drawable, the filter, and the rectangle expected in it. An
// expected value of {} stands for an empty rectangle, the result for a size of zero or less.
struct RectCase {
  int width;
  int height;
  ScaleFilter filter;
  Viewport expected;
};

// Whole at 1920 x 1080: 1920 / 640 is 3 but 1080 / 480 is 2, so the scale is 2, the picture 1280 x
// 960, and the margins (1920 - 1280) / 2 = 320 and (1080 - 960) / 2 = 60. Sharp takes the full
// height instead: 1080 * 4 / 3 = 1440 wide, with 240 left at each side.
TEST(PictureRect, FillsEachSizeAsTheFilterSays) {
  // The odd sizes fix the rounding. At 1923 x 1085 the spare 643 columns and 125 rows give offsets
  // 321 and 62, so the extra pixel goes to the right and the bottom. At 639 x 2000 the height
  // 479.25 becomes 479.
  const std::vector<RectCase> cases = {
      // Whole: the largest whole scale, centred.
      {640, 480, ScaleFilter::Whole, {0, 0, 640, 480}},
      {1280, 960, ScaleFilter::Whole, {0, 0, 1280, 960}},
      {1920, 1080, ScaleFilter::Whole, {320, 60, 1280, 960}},
      {1920, 1200, ScaleFilter::Whole, {320, 120, 1280, 960}},
      {3840, 2160, ScaleFilter::Whole, {640, 120, 2560, 1920}},
      {1000, 700, ScaleFilter::Whole, {180, 110, 640, 480}},
      {1923, 1085, ScaleFilter::Whole, {321, 62, 1280, 960}},
      {1279, 2000, ScaleFilter::Whole, {319, 760, 640, 480}},
      // Whole below 640 x 480: the largest 4:3 rectangle, scaled down.
      {500, 300, ScaleFilter::Whole, {50, 0, 400, 300}},
      {320, 240, ScaleFilter::Whole, {0, 0, 320, 240}},
      {400, 600, ScaleFilter::Whole, {0, 150, 400, 300}},
      {639, 2000, ScaleFilter::Whole, {0, 760, 639, 479}},
      // Sharp: the largest 4:3 rectangle.
      {1920, 1080, ScaleFilter::Sharp, {240, 0, 1440, 1080}},
      {1920, 1200, ScaleFilter::Sharp, {160, 0, 1600, 1200}},
      {1280, 1024, ScaleFilter::Sharp, {0, 32, 1280, 960}},
      {1281, 961, ScaleFilter::Sharp, {0, 0, 1281, 960}},
      {1280, 960, ScaleFilter::Sharp, {0, 0, 1280, 960}},
      {500, 300, ScaleFilter::Sharp, {50, 0, 400, 300}},
      // Nothing to fill.
      {0, 0, ScaleFilter::Whole, {}},
      {-5, 480, ScaleFilter::Sharp, {}},
  };
  for (const RectCase& c : cases) {
    EXPECT_EQ(PictureRect(c.width, c.height, c.filter), c.expected)
        << c.width << " x " << c.height << (c.filter == ScaleFilter::Whole ? " whole" : " sharp");
  }
}

// The sizes start at 640 x 480 because below that Whole falls back to a reduced 4:3 rectangle,
// which is no multiple of the game's size. The uneven steps of 37 and 29 bring both odd and even
// margins.
TEST(PictureRect, WholeIsAlwaysAWholeMultipleThatFitsAndIsCentred) {
  for (int width = 640; width <= 4000; width += 37) {
    for (int height = 480; height <= 2500; height += 29) {
      const Viewport rect = PictureRect(width, height, ScaleFilter::Whole);
      // Taken from the width alone, so that the height has to agree with it. A width that is no
      // multiple loses its remainder here and fails the next check; an empty rectangle gives scale
      // 0 and fails further down, since scale 1 fits all these sizes.
      const int scale = rect.w / ScreenWidth;
      ASSERT_EQ(rect.w, ScreenWidth * scale) << width << " x " << height;
      ASSERT_EQ(rect.h, ScreenHeight * scale) << width << " x " << height;
      // One more would not fit.
      ASSERT_TRUE(ScreenWidth * (scale + 1) > width || ScreenHeight * (scale + 1) > height);
      // Compares the right margin with the left one. They may differ by one when the spare width
      // is odd: 643 spare columns split into 321 and 322.
      ASSERT_LE(std::abs((width - rect.w - rect.x) - rect.x), 1);
      ASSERT_LE(std::abs((height - rect.h - rect.y) - rect.y), 1);
    }
  }
}

// A pointer position in units of the window, and the game pixel expected under it. The two scales
// differ whenever the picture is enlarged, reduced or shown in HiDPI.
struct PointCase {
  WindowGeometry geometry;
  int windowX;
  int windowY;
  WindowPoint game;
};

// The middle of a window unit decides which game pixel it shows. In the small window, x = 449 has
// its middle at 399.5 in the picture, and 399.5 / 0.625 gives pixel 639; its left edge, 399 /
// 0.625, would give 638 and the last column could not be reached.
TEST(WindowToGame, MapsThePointUnderThePointerToTheGamesPixel) {
  // The window's size comes first, then the drawable's. The first two geometries have the same
  // drawable, so their picture is the same 1280 x 960 at (320, 60), and only the pointer's units
  // differ.
  const WindowGeometry full{1920, 1080, 1920, 1080, ScaleFilter::Whole};
  // One unit is two drawable pixels here. Unit 799 has its middle at 1599, and (1599 - 320) / 2 =
  // 639.5 falls in game pixel 639.
  const WindowGeometry hiDpi{960, 540, 1920, 1080, ScaleFilter::Whole};
  const WindowGeometry sharp{1920, 1080, 1920, 1080, ScaleFilter::Sharp};
  const WindowGeometry small{500, 300, 500, 300, ScaleFilter::Whole};
  const std::vector<PointCase> cases = {
      {full, 320, 60, {0, 0}},
      {full, 321, 61, {0, 0}},
      {full, 322, 62, {1, 1}},
      {full, 1599, 1019, {639, 479}},
      // On the black around the picture: the nearest pixel of its edge.
      {full, 319, 59, {0, 0}},
      {full, 1600, 1020, {639, 479}},
      {full, 0, 1079, {0, 479}},
      // Two pixels of the screen to one unit of the window.
      {hiDpi, 160, 30, {0, 0}},
      {hiDpi, 161, 31, {1, 1}},
      {hiDpi, 799, 509, {639, 479}},
      // 2.25 pixels of the screen to a game pixel.
      {sharp, 240, 0, {0, 0}},
      {sharp, 1000, 500, {338, 222}},
      {sharp, 1679, 1079, {639, 479}},
      // Scaled down: 0.625.
      {small, 50, 0, {0, 0}},
      {small, 250, 150, {320, 240}},
      {small, 449, 299, {639, 479}},
  };
  for (const PointCase& c : cases) {
    EXPECT_EQ(WindowToGame(c.geometry, c.windowX, c.windowY), c.game)
        << "window point " << c.windowX << ", " << c.windowY << " in a drawable of "
        << c.geometry.drawableWidth << " x " << c.geometry.drawableHeight;
  }
}

// The round trip can be exact only while a game pixel is at least one unit wide; a narrower one
// may contain no unit's middle, and then no pointer position maps to it. The tightest rows have
// exactly one unit to a pixel, such as 1000 x 600 units with a drawable of 2000 x 1200.
TEST(GameToWindow, LandsOnAPointThatMapsBackToTheSamePixel) {
  // Wherever a game pixel is at least one unit of the window wide: whole and fractional scales,
  // odd offsets, HiDPI with an offset of half a unit.
  const std::vector<WindowGeometry> geometries = {
      {640, 480, 640, 480, ScaleFilter::Whole},     {1920, 1080, 1920, 1080, ScaleFilter::Whole},
      {1923, 1085, 1923, 1085, ScaleFilter::Whole}, {1920, 1080, 1920, 1080, ScaleFilter::Sharp},
      {1366, 768, 1366, 768, ScaleFilter::Sharp},   {1000, 600, 2000, 1200, ScaleFilter::Whole},
      {1001, 601, 2002, 1202, ScaleFilter::Whole},  {1001, 601, 2002, 1202, ScaleFilter::Sharp},
      {700, 500, 1400, 1000, ScaleFilter::Sharp},
  };
  for (const WindowGeometry& geometry : geometries) {
    for (int x = 0; x < ScreenWidth; ++x) {
      // Walks the diagonal from (0, 0) to (639, 479). As y grows by at most one at each step, this
      // visits all columns and all rows without trying each pair.
      const int y = x * (ScreenHeight - 1) / (ScreenWidth - 1);
      const WindowPoint at = GameToWindow(geometry, x, y);
      ASSERT_EQ(WindowToGame(geometry, at.x, at.y), (WindowPoint{x, y}))
          << "pixel " << x << ", " << y << " at " << at.x << ", " << at.y << " in a window of "
          << geometry.windowWidth << " x " << geometry.windowHeight << ", drawable "
          << geometry.drawableWidth << " x " << geometry.drawableHeight;
    }
  }
}

// At 400 x 300 a game pixel is 0.625 of a unit, so 640 columns share 400 units and neighbours may
// land on the same one. What must still hold is that the points never go backwards, stay within
// the window and come back at most one column off.
TEST(GameToWindow, KeepsTheOrderOfPixelsWhenThePictureIsSmallerThanTheGame) {
  const WindowGeometry small{400, 300, 400, 300, ScaleFilter::Whole};
  WindowPoint last{-1, -1};
  for (int x = 0; x < ScreenWidth; ++x) {
    // Follows the diagonal again: the last column, 639, gives 639 * 3 / 4 = 479, the last row.
    const WindowPoint at = GameToWindow(small, x, x * 3 / 4);
    ASSERT_GE(at.x, last.x);
    ASSERT_GE(at.y, last.y);
    ASSERT_LT(at.x, 400);
    ASSERT_LT(at.y, 300);
    // Within one game pixel of where it was aimed.
    ASSERT_LE(std::abs(WindowToGame(small, at.x, at.y).x - x), 1);
    last = at;
  }
}

// The expected answer is worked out unit by unit from WindowToGame and the picture's rectangle,
// then compared with the edges AreaInWindow returns. A rectangle one unit too large or too small
// fails at its border.
TEST(AreaInWindow, HoldsThePointerOnExactlyTheUnitsThatShowTheArea) {
  // The monitor-type boxes, the board's area and the whole screen; one pixel; the last pixel.
  const std::vector<ScreenRect> areas = {{79, 159, 119, 239},
                                         {10, 10, 629, 469},
                                         {0, 0, 639, 479},
                                         {300, 200, 300, 200},
                                         {639, 479, 639, 479}};
  const std::vector<WindowGeometry> geometries = {
      {640, 480, 640, 480, ScaleFilter::Whole},     {1920, 1200, 1920, 1200, ScaleFilter::Whole},
      {1920, 1080, 1920, 1080, ScaleFilter::Sharp}, {1000, 700, 1000, 700, ScaleFilter::Whole},
      {1001, 601, 2002, 1202, ScaleFilter::Sharp},  {960, 720, 1920, 1440, ScaleFilter::Whole},
  };
  for (const WindowGeometry& geometry : geometries) {
    const Viewport picture =
        PictureRect(geometry.drawableWidth, geometry.drawableHeight, geometry.filter);
    // The window units whose middle is inside the picture.
    const auto inPicture = [&](int x, int y) {
      // Twice the middle of unit x, still multiplied by the window's width, so that the comparison
      // needs no division and no rounding. At 1000 x 700 the picture starts at 180: unit 180 gives
      // 361 * 1000, not below 2 * 180 * 1000, and is inside; unit 179 gives 359 * 1000 and is
      // outside.
      const std::int64_t dx = (2 * std::int64_t{x} + 1) * geometry.drawableWidth;
      const std::int64_t dy = (2 * std::int64_t{y} + 1) * geometry.drawableHeight;
      return dx >= 2 * std::int64_t{picture.x} * geometry.windowWidth &&
             dx < 2 * std::int64_t{picture.x + picture.w} * geometry.windowWidth &&
             dy >= 2 * std::int64_t{picture.y} * geometry.windowHeight &&
             dy < 2 * std::int64_t{picture.y + picture.h} * geometry.windowHeight;
    };
    for (const ScreenRect& area : areas) {
      const Viewport held = AreaInWindow(geometry, area);
      const std::string where = "area " + std::to_string(area.left) + "," +
                                std::to_string(area.top) + " in a window of " +
                                std::to_string(geometry.windowWidth) + " x " +
                                std::to_string(geometry.windowHeight);
      // The test for the picture is needed as well because WindowToGame maps the black border to
      // the nearest edge pixel. Without it, units beside the picture would count as showing any
      // area that touches the edge of the screen.
      const auto inArea = [&](int x, int y) {
        const WindowPoint game = WindowToGame(geometry, x, y);
        return inPicture(x, y) && game.x >= area.left && game.x <= area.right &&
               game.y >= area.top && game.y <= area.bottom;
      };
      // Every unit of the rectangle shows the area, and the units around it do not.
      for (int x = held.x - 1; x <= held.x + held.w; ++x) {
        // Runs from one unit left of the rectangle to one unit right of it, on its first, middle
        // and last rows. The rows may coincide when the area is only a unit high.
        for (const int y : {held.y, held.y + held.h / 2, held.y + held.h - 1}) {
          const bool inside = x >= held.x && x < held.x + held.w;
          ASSERT_EQ(inArea(x, y), inside) << where << ", unit " << x << ", " << y;
        }
      }
      // The same check downwards, from one unit above to one unit below. The first column is
      // enough, since the loop before has already tested the columns.
      for (int y = held.y - 1; y <= held.y + held.h; ++y) {
        const bool inside = y >= held.y && y < held.y + held.h;
        ASSERT_EQ(inArea(held.x, y), inside) << where << ", unit " << held.x << ", " << y;
      }
    }
  }
}

// A requested scale of 0 leaves the choice to the function, which then takes the largest that
// fits, or 1 if none does. An empty note means that nothing is to be reported.
struct ScaleCase {
  int requested;
  int usableWidth;
  int usableHeight;
  int scale;
  std::string note;
};

// A window whose units are its pixels, told where its picture is, maps as the window itself does.
TEST(GameToPicture, MapsAsTheWindowOfThatPictureDoes) {
  // In each of these the window and the drawable have the same size. That is a condition of the
  // comparison: GameToPicture receives only the picture's rectangle and so cannot know of a
  // different unit.
  const std::vector<WindowGeometry> geometries = {
      {640, 480, 640, 480, ScaleFilter::Whole},     {1920, 1200, 1920, 1200, ScaleFilter::Whole},
      {1923, 1085, 1923, 1085, ScaleFilter::Sharp}, {1000, 700, 1000, 700, ScaleFilter::Whole},
      {400, 300, 400, 300, ScaleFilter::Whole},
  };
  // A strip along the top, a block that reaches the right edge, and a single pixel, all with their
  // right and bottom edges included.
  const std::vector<ScreenRect> areas = {
      {0, 0, 639, 19}, {250, 150, 639, 350}, {288, 360, 288, 360}};
  for (const WindowGeometry& geometry : geometries) {
    const Viewport picture =
        PictureRect(geometry.drawableWidth, geometry.drawableHeight, geometry.filter);
    for (int x = 0; x < ScreenWidth; x += 7) {
      const int y = x * (ScreenHeight - 1) / (ScreenWidth - 1);
      ASSERT_EQ(GameToPicture(picture, x, y), GameToWindow(geometry, x, y))
          << x << ", " << y << " in " << geometry.windowWidth << " x " << geometry.windowHeight;
    }
    for (const ScreenRect& area : areas) {
      EXPECT_EQ(AreaInPicture(picture, area), AreaInWindow(geometry, area))
          << area.left << ", " << area.top << " in " << geometry.windowWidth;
    }
  }
}

// The smaller of the two quotients decides: 1920 x 1080 would take 3 across but only 1080 / 480 =
// 2 down, so a request for 3 becomes 2 with a note. On 600 x 400 even scale 1 is too large, yet it
// is kept, and a request for 1 gives no note because nothing was reduced.
TEST(WindowScale, ReducesAScaleThatDoesNotFitTheDesktopAndSaysSo) {
  const std::vector<ScaleCase> cases = {
      {0, 1920, 1200, 2, ""},
      {0, 1024, 768, 1, ""},
      {0, 600, 400, 1, ""},
      {2, 1920, 1080, 2, ""},
      {1, 600, 400, 1, ""},
      {3, 1024, 768, 1, "vorlen-kesh: --scale 3 does not fit the desktop (1024 x 768): scale 1"},
      {3, 1920, 1080, 2, "vorlen-kesh: --scale 3 does not fit the desktop (1920 x 1080): scale 2"},
      {16, 3840, 2160, 4,
       "vorlen-kesh: --scale 16 does not fit the desktop (3840 x 2160): scale 4"},
  };
  for (const ScaleCase& c : cases) {
    // Starts with text in it, so that a scale accepted as asked must also clear the note and not
    // just leave it alone.
    std::string note = "left over";
    EXPECT_EQ(WindowScale(c.requested, c.usableWidth, c.usableHeight, note), c.scale)
        << "--scale " << c.requested << " on " << c.usableWidth << " x " << c.usableHeight;
    EXPECT_EQ(note, c.note);
  }
}

// The engine is passed by reference and moves on, so pictures made one after another differ. Its
// sequence is fixed by the standard, so a seed gives the same pictures on each run.
ScreenIndices RandomPicture(std::mt19937& random) {
  ScreenIndices pixels{};
  // The remainder keeps each pixel within 0 to 15; the tests use it as an index into a table of
  // sixteen colours.
  for (std::uint8_t& pixel : pixels) pixel = static_cast<std::uint8_t>(random() % 16);
  return pixels;
}

struct Change {
  int x;
  int y;
};

// The changes made to a blank picture and the areas expected for them. The order of the areas
// counts, top to bottom, because they are compared one by one.
struct AreasCase {
  std::vector<Change> changes;
  std::vector<ScreenRect> areas;
};

bool SameRect(const ScreenRect& a, const ScreenRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Only rows separate areas; across, an area reaches from its leftmost change to its rightmost.
// Changes in rows 10 and 19 have rows 11 to 18 between them, eight, and share an area from column
// 10 to 300; rows 10 and 20 have nine between them and stay apart.
TEST(ChangedAreas, CoversTheChangesInBandsOfRows) {
  const std::vector<AreasCase> cases = {
      {{}, {}},
      {{{5, 7}}, {{5, 7, 5, 7}}},
      {{{0, 0}, {639, 479}}, {{0, 0, 0, 0}, {639, 479, 639, 479}}},
      // Eight equal rows between two changes: one area; nine: two.
      {{{10, 10}, {300, 19}}, {{10, 10, 300, 19}}},
      {{{10, 10}, {300, 20}}, {{10, 10, 10, 10}, {300, 20, 300, 20}}},
      {{{600, 100}, {20, 101}, {320, 102}}, {{20, 100, 600, 102}}},
  };
  for (const AreasCase& c : cases) {
    ScreenIndices before{};
    ScreenIndices after{};
    // Both pictures start as all zeros, so any other value marks a change. The pixel at (5, 7) is
    // at 7 * 640 + 5 = 4485.
    for (const Change& change : c.changes) after[change.y * ScreenWidth + change.x] = 9;
    const std::vector<ScreenRect> areas = ChangedAreas(before, after);
    // Stops here when the counts differ, because the loop below uses the length of one list to
    // index the other.
    ASSERT_EQ(areas.size(), c.areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i) {
      EXPECT_TRUE(SameRect(areas[i], c.areas[i]))
          << "area " << i << ": " << areas[i].left << ", " << areas[i].top << " to "
          << areas[i].right << ", " << areas[i].bottom;
    }
  }
}

// Two opposite demands on random changes: the areas must miss no changed pixel, and none may be
// larger than its changes require. Either alone could be met by a useless answer, the whole screen
// or no area.
TEST(ChangedAreas, CoverEveryChangedPixelAndNoMoreRowsOrColumnsThanNeeded) {
  std::mt19937 random(11);
  for (int round = 0; round < 50; ++round) {
    const ScreenIndices before = RandomPicture(random);
    ScreenIndices after = before;
    const int count = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) {
      const int x = static_cast<int>(random() % ScreenWidth);
      const int y = static_cast<int>(random() % ScreenHeight);
      // The value combined is 1 to 15, never 0, so each step alters its pixel and keeps it within
      // 0 to 15; 5 becomes 6 with 3. A pixel picked twice can return to its old value, which is
      // why the checks compare the pictures and keep no list of changes.
      after[y * ScreenWidth + x] ^= 1 + random() % 15;
    }
    const std::vector<ScreenRect> areas = ChangedAreas(before, after);
    const auto changed = [&](int x, int y) {
      return before[y * ScreenWidth + x] != after[y * ScreenWidth + x];
    };
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) {
        if (!changed(x, y)) continue;
        bool covered = false;
        for (const ScreenRect& area : areas) {
          covered =
              covered || (x >= area.left && x <= area.right && y >= area.top && y <= area.bottom);
        }
        ASSERT_TRUE(covered) << x << ", " << y;
      }
    }
    // An area is tight when its first and last rows and its first and last columns each hold a
    // change. An edge without one could be moved inwards and still cover everything.
    for (const ScreenRect& area : areas) {
      bool top = false, bottom = false, left = false, right = false;
      for (int x = area.left; x <= area.right; ++x) {
        top = top || changed(x, area.top);
        bottom = bottom || changed(x, area.bottom);
      }
      for (int y = area.top; y <= area.bottom; ++y) {
        left = left || changed(area.left, y);
        right = right || changed(area.right, y);
      }
      ASSERT_TRUE(top && bottom && left && right) << "an area larger than its changes";
    }
  }
}

// The picture drawn whole into a drawable of the given size, black around it.
std::vector<std::uint32_t> DrawAll(const PictureScaler& scaler, int width, int height,
                                   const ScreenIndices& pixels,
                                   const std::array<std::uint32_t, 16>& colours) {
  // The cast comes before the multiplication, so that the size is computed in std::size_t. The
  // fill is opaque black, which remains wherever Draw writes nothing.
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height, 0xFF000000u);
  const Viewport& picture = scaler.Picture();
  // Draw gets a pointer to the first pixel of the part, not of the drawable, and the drawable's
  // width as the distance between rows. For a picture at (320, 60) in a width of 1920 that is 60 *
  // 1920 + 320 = 115520 pixels in.
  scaler.Draw(pixels, colours, picture, out.data() + picture.y * width + picture.x, width);
  return out;
}

// Sixteen opaque colours, all different because red grows with the index, so a pixel drawn from
// the wrong index shows up.
std::array<std::uint32_t, 16> Colours() {
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // Red is 17 * i, green 17 * (15 - i) and blue 7 * i; none exceeds 255, so no channel carries
    // into the next. Index 1 gives 0xFF11EE07.
    colours[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x110000 + (15 - i) * 0x1100 + i * 7);
  }
  return colours;
}

// Sharp belongs here too at 1280 x 960: its 4:3 rectangle is exactly twice the game's size, so no
// seam falls inside a screen pixel and nothing may be mixed.
TEST(PictureScaler, AtAWholeScaleEveryGamePixelIsABlockOfItsColour) {
  std::mt19937 random(3);
  const ScreenIndices pixels = RandomPicture(random);
  const std::array<std::uint32_t, 16> colours = Colours();
  for (const auto& [width, height, filter] :
       std::vector<std::tuple<int, int, ScaleFilter>>{{640, 480, ScaleFilter::Whole},
                                                      {1920, 1080, ScaleFilter::Whole},
                                                      {1923, 1085, ScaleFilter::Whole},
                                                      {2000, 1500, ScaleFilter::Whole},
                                                      {1280, 960, ScaleFilter::Sharp}}) {
    const PictureScaler scaler(width, height, filter);
    const Viewport& picture = scaler.Picture();
    const int scale = picture.w / ScreenWidth;
    const std::vector<std::uint32_t> out = DrawAll(scaler, width, height, pixels, colours);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool inside = x >= picture.x && x < picture.x + picture.w && y >= picture.y &&
                            y < picture.y + picture.h;
        // Dividing by the scale before multiplying by the row length turns a block of screen
        // pixels into one index: at scale 2, offset (3, 3) gives 1 * 640 + 1 = 641. Outside the
        // picture the black must be untouched, which shows that Draw does not write past its part.
        const std::uint32_t expected =
            inside
                ? colours[pixels[(y - picture.y) / scale * ScreenWidth + (x - picture.x) / scale]]
                : 0xFF000000u;
        ASSERT_EQ(out[static_cast<std::size_t>(y) * width + x], expected)
            << x << ", " << y << " at " << width << " x " << height;
      }
    }
  }
}

TEST(PictureScaler, SharpMixesOnlyTheSeamsBetweenGamePixels) {
  // Columns of alternate colours: between whole scales each seam may mix into one pixel of the
  // screen, no more; from twice the game's size up, every game pixel keeps at least one pixel of
  // its own colour.
  ScreenIndices stripes{};
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) stripes[y * ScreenWidth + x] = x % 2 == 0 ? 0 : 15;
  }
  std::array<std::uint32_t, 16> colours{};
  // The indices that the stripes do not use are grey, so a pixel drawn from one of them counts as
  // mixed and not as black or white.
  colours.fill(0xFF808080u);
  colours[0] = 0xFF000000u;
  colours[15] = 0xFFFFFFFFu;
  // The last value says whether each game pixel must keep its own colour. The scales are 2.25,
  // 2.5, 4.5 and 1.6; only the last is below 2, where a column may be left with nothing but mixed
  // pixels.
  for (const auto& [width, height, keepsColour] : std::vector<std::tuple<int, int, bool>>{
           {1920, 1080, true}, {1600, 1200, true}, {3840, 2160, true}, {1366, 768, false}}) {
    const PictureScaler scaler(width, height, ScaleFilter::Sharp);
    const Viewport& picture = scaler.Picture();
    const std::vector<std::uint32_t> out = DrawAll(scaler, width, height, stripes, colours);
    // One row through the middle stands for the picture, because the stripes are the same in all
    // rows.
    const std::uint32_t* row = out.data() + (picture.y + picture.h / 2) * width + picture.x;
    int mixed = 0;
    int pure = 0;
    std::set<int> ownColour;
    for (int x = 0; x < picture.w; ++x) {
      const bool black = row[x] == colours[0];
      const bool white = row[x] == colours[15];
      if (black || white) {
        ++pure;
        // The game pixel under this one's middle.
        const int game =
            static_cast<int>((2 * std::int64_t{x} + 1) * ScreenWidth / (2 * picture.w));
        // Even columns are black and odd ones white, so a pure pixel counts only if it has the
        // colour of the column under its middle. The set counts a column once, however many screen
        // pixels show it.
        if ((game % 2 == 0) == black) ownColour.insert(game);
      } else {
        ++mixed;
      }
    }
    // 640 columns have 639 seams between them, and each may cost one mixed pixel.
    EXPECT_LE(mixed, ScreenWidth - 1) << width << " x " << height;
    if (keepsColour) {
      EXPECT_EQ(ownColour.size(), static_cast<std::size_t>(ScreenWidth))
          << width << " x " << height;
    }
    EXPECT_EQ(pure + mixed, picture.w);
  }
}

// At half size each screen pixel covers two black and two light game pixels. The light value is
// 0xFE so that the mean is whole, 254 / 2 = 127 or 0x7F; with 0xFF it would be 127.5 and depend on
// the rounding.
TEST(PictureScaler, BelowTheGamesSizeItScalesDownSmoothly) {
  ScreenIndices stripes{};
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) stripes[y * ScreenWidth + x] = x % 2 == 0 ? 0 : 15;
  }
  std::array<std::uint32_t, 16> colours{};
  colours[0] = 0xFF000000u;
  colours[15] = 0xFFFEFEFEu;
  const PictureScaler scaler(320, 240, ScaleFilter::Whole);
  const std::vector<std::uint32_t> out = DrawAll(scaler, 320, 240, stripes, colours);
  for (const std::uint32_t pixel : out) ASSERT_EQ(pixel, 0xFF7F7F7Fu);
}

TEST(PictureScaler, DrawingWhatCoversAChangeGivesTheWholePictureDrawnAgain) {
  // What the window does at each change: only the pixels that Covering names are drawn again.
  std::mt19937 random(5);
  const std::array<std::uint32_t, 16> colours = Colours();
  for (const auto& [width, height, filter] :
       std::vector<std::tuple<int, int, ScaleFilter>>{{1920, 1080, ScaleFilter::Whole},
                                                      {1920, 1080, ScaleFilter::Sharp},
                                                      {1366, 768, ScaleFilter::Sharp},
                                                      {500, 300, ScaleFilter::Whole}}) {
    const PictureScaler scaler(width, height, filter);
    ScreenIndices pixels = RandomPicture(random);
    // Kept through all the rounds and only patched, so a pixel that one round fails to refresh
    // stays wrong and is found by the comparison.
    std::vector<std::uint32_t> shown = DrawAll(scaler, width, height, pixels, colours);
    for (int round = 0; round < 30; ++round) {
      const int left = static_cast<int>(random() % ScreenWidth);
      const int top = static_cast<int>(random() % ScreenHeight);
      // The rectangle includes its right and bottom edges and is cut at the last column and row,
      // so it holds at least one pixel and at most 50 x 50.
      const int right = std::min(ScreenWidth - 1, left + static_cast<int>(random() % 50));
      const int bottom = std::min(ScreenHeight - 1, top + static_cast<int>(random() % 50));
      for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
          pixels[y * ScreenWidth + x] = static_cast<std::uint8_t>(random() % 16);
        }
      }
      // The part is in drawable pixels and must include those that mix in a neighbour of the
      // changed area. At a fractional scale a seam pixel left out would keep a share of the old
      // colour.
      const Viewport part = scaler.Covering({left, top, right, bottom});
      // Even where a game pixel is smaller than a screen pixel, as at 500 x 300 with 0.625, a
      // change must lead to something being drawn.
      ASSERT_GT(part.w, 0);
      scaler.Draw(pixels, colours, part, shown.data() + part.y * width + part.x, width);
      ASSERT_EQ(shown, DrawAll(scaler, width, height, pixels, colours))
          << width << " x " << height << ", round " << round;
    }
  }
}

}  // namespace
