// Where the game's 640 x 480 picture goes in a window and how it is scaled there: pure
// arithmetic on sizes and pixels, shared by the SDL host's drawing and its pointer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cursor_overlay.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/scale_filter.h"

// A rectangle of a window's drawable pixels.
struct Viewport {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;

  bool operator==(const Viewport&) const = default;
};

// The rectangle the picture fills in a drawable area of width x height pixels (the window's size
// in pixels, which on a HiDPI screen is larger than its size in window coordinates):
// - Whole: 640 k x 480 k for the largest whole k that fits, centred; where not even 640 x 480
//   fits, the largest 4:3 rectangle that does, centred, the picture scaled down smoothly (the
//   whole game stays in sight and every box can still be clicked).
// - Sharp: the largest 4:3 rectangle that fits, centred.
// Each axis is centred on its own: the black bars are equal or differ by one pixel. Empty for an
// empty area.
Viewport PictureRect(int width, int height, ScaleFilter filter);

// What the picture in a window depends on: the window's size in its own coordinates (the
// coordinates of its mouse events), its drawable size in pixels, and the filter.
struct WindowGeometry {
  int windowWidth = ScreenWidth;
  int windowHeight = ScreenHeight;
  int drawableWidth = ScreenWidth;
  int drawableHeight = ScreenHeight;
  ScaleFilter filter = ScaleFilter::Whole;
};

struct WindowPoint {
  int x = 0;
  int y = 0;

  bool operator==(const WindowPoint&) const = default;
};

// The game's pixel (0..639, 0..479) under a point of the window, in window coordinates; a point
// on the black around the picture gives the nearest pixel of its edge.
WindowPoint WindowToGame(const WindowGeometry& geometry, int windowX, int windowY);

// The point of the window, in window coordinates, at the middle of the game's pixel: wherever
// the window shows a game pixel at least one window unit wide, WindowToGame maps it back to the
// same pixel, so that a pointer warped there reads as that pixel.
WindowPoint GameToWindow(const WindowGeometry& geometry, int gameX, int gameY);

// The window units, in window coordinates, that WindowToGame maps into the game's pixels of
// `area` (edges included): where the pointer is held so that it turns back at the area's edge as
// the cursor does. At least one unit each way.
Viewport AreaInWindow(const WindowGeometry& geometry, const ScreenRect& area);

// The same two for a window whose units are its pixels and whose picture fills `picture`, as the
// window tells it to the tools that drive it.
WindowPoint GameToPicture(const Viewport& picture, int gameX, int gameY);
Viewport AreaInPicture(const Viewport& picture, const ScreenRect& area);

// The largest whole scale at which the 640 x 480 screen fits in the given area; at least 1.
int ScaleThatFits(int width, int height);

// The window's scale: the one asked for (0: the largest that fits), reduced to the largest that
// fits the desktop's usable area when it is larger; `note` says so in one line, or stays empty.
int WindowScale(int requested, int usableWidth, int usableHeight, std::string& note);

// The parts of the screen where two pictures differ, as rectangles (edges included) that cover
// every differing pixel, from the top down; empty when they are the same.
std::vector<ScreenRect> ChangedAreas(const ScreenIndices& before, const ScreenIndices& after);

// Draws the picture, scaled, into a window's pixels of one geometry (made again when the window's
// size or the filter changes). The picture is first thought enlarged by a whole factor k on each
// axis, each game pixel a block of k x k (k the smallest whole factor at least as large as the
// picture's rectangle needs, at least 1), and that is sampled with linear filtering at the middle
// of each pixel of the rectangle. At a whole scale that is every game pixel drawn as a block of
// one colour; between whole scales, only the pixels on the seams between two game pixels mix
// them; below 640 x 480 the picture is scaled down smoothly.
class PictureScaler {
 public:
  PictureScaler(int width, int height, ScaleFilter filter);

  const Viewport& Picture() const { return picture_; }

  // The drawable's pixels whose colour depends on a game pixel of the area (edges included).
  Viewport Covering(const ScreenRect& area) const;

  // Writes the pixels of `part` (drawable coordinates, inside Picture()) as 0xFFRRGGBB into
  // `out`, which points at the part's top left pixel, with `pitch` pixels from one row to the
  // next. `colours` are the 16 palette entries as 0xFFRRGGBB.
  void Draw(const ScreenIndices& pixels, const std::array<std::uint32_t, 16>& colours,
            const Viewport& part, std::uint32_t* out, int pitch) const;

 private:
  // One sample along an axis: game pixels `first` and `second`, mixed with `weight` / 256 of
  // `second` (0 when the sample falls inside one game pixel; `second` is then `first`).
  struct Tap {
    std::uint16_t first;
    std::uint16_t second;
    std::uint16_t weight;

    bool operator==(const Tap&) const = default;
  };
  static std::vector<Tap> Taps(int length, int gameLength);
  void DrawRow(const std::uint8_t* row, const std::array<std::uint32_t, 16>& colours, int left,
               int right, std::uint32_t* out) const;

  Viewport picture_;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
};
