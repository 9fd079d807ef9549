// Where the game's picture goes in a window, and the picture scaled into the window's pixels.
#include "platform/hosting/picture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// Rows that differ with no more than this many equal rows between them are one area.
constexpr int JoinedRowGap = 8;

// Division rounded towards minus infinity.
std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
  // C++ division drops the fraction towards zero, so a quotient below zero that is not exact comes
  // out one too high: -1 / 2 gives 0 here and needs the step down to -1.
  const std::int64_t q = n / d;
  return (n % d != 0 && (n < 0) != (d < 0)) ? q - 1 : q;
}

std::int64_t CeilDiv(std::int64_t n, std::int64_t d) {
  // Negating before and after turns the floor into a ceiling: for 7 / 2, the floor of -7 / 2 is
  // -4, so the result is 4.
  return -FloorDiv(-n, d);
}

// Blends two colours channel by channel; `weight` is the share of `b` in 256ths and must stay
// within 0..256, or `keep` wraps around. The result is opaque whatever the top bytes of `a` and
// `b` hold.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  const std::uint32_t keep = 256 - weight;
  // Red and blue go through one multiplication: a channel times its weights adds up to at most 255
  // * 256, which fits the 16 bits each has, so blue never carries into red.
  const std::uint32_t redBlue =
      (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8) & 0xFF00FFu;
  const std::uint32_t green =
      (((a & 0x00FF00u) * keep + (b & 0x00FF00u) * weight) >> 8) & 0x00FF00u;
  return 0xFF000000u | redBlue | green;
}

}  // namespace

Viewport PictureRect(int width, int height, ScaleFilter filter) {
  if (width <= 0 || height <= 0) return {};
  const int whole = std::min(width / ScreenWidth, height / ScreenHeight);
  int w = 0;
  int h = 0;
  // A window too small for even one whole copy falls through to the fitted sizes below. With
  // Whole, 1500 x 1000 gives a scale of 2: a picture of 1280 x 960 at (110, 20).
  if (filter == ScaleFilter::Whole && whole >= 1) {
    w = ScreenWidth * whole;
    h = ScreenHeight * whole;
  } else if (std::int64_t{width} * ScreenHeight >= std::int64_t{height} * ScreenWidth) {
    // As wide as 4:3 or wider: the full height.
    h = height;
    w = std::max(1, static_cast<int>(std::int64_t{height} * ScreenWidth / ScreenHeight));
  } else {
    w = width;
    // A window one pixel wide would give 480 / 640 = 0 rows; at least one is kept, because the
    // mappings below divide by the picture's height after testing only its width.
    h = std::max(1, static_cast<int>(std::int64_t{width} * ScreenHeight / ScreenWidth));
  }
  return {(width - w) / 2, (height - h) / 2, w, h};
}

WindowPoint WindowToGame(const WindowGeometry& geometry, int windowX, int windowY) {
  const Viewport picture =
      PictureRect(geometry.drawableWidth, geometry.drawableHeight, geometry.filter);
  if (picture.w == 0 || geometry.windowWidth <= 0 || geometry.windowHeight <= 0) return {};
  // The middle of the window's unit, in drawable pixels, then in game pixels:
  // ((x + 1/2) * drawable / window - picture.x) * 640 / picture.w.
  const auto along = [](int at, int window, int drawable, int offset, int length, int game) {
    // Everything is doubled so that the half in the unit's middle stays a whole number, and taken
    // in 64 bits because the products outgrow an int.
    const std::int64_t numerator =
        (2 * std::int64_t{at} + 1) * drawable - 2 * std::int64_t{offset} * window;
    const std::int64_t pixel = FloorDiv(numerator * game, 2 * std::int64_t{window} * length);
    // A point in the border beside the picture lands on the nearest edge pixel. With window and
    // drawable both 1280 wide and a picture filling them, x = 5 gives 5.5 / 2 = 2.75, so pixel 2.
    return static_cast<int>(std::clamp<std::int64_t>(pixel, 0, game - 1));
  };
  return {along(windowX, geometry.windowWidth, geometry.drawableWidth, picture.x, picture.w,
                ScreenWidth),
          along(windowY, geometry.windowHeight, geometry.drawableHeight, picture.y, picture.h,
                ScreenHeight)};
}

namespace {

// The window's size in its own units and in drawable pixels, for mapping the picture's pixels.
struct Units {
  int windowWidth;
  int windowHeight;
  int drawableWidth;
  int drawableHeight;
};

// The way back from WindowToGame: as long as a game pixel is at least one unit wide, the unit
// returned maps to the same pixel again.
WindowPoint PointOfPixel(const Viewport& picture, const Units& units, int gameX, int gameY) {
  if (picture.w == 0 || units.drawableWidth <= 0 || units.drawableHeight <= 0) return {};
  // The pixel's middle c = (picture.x + (g + 1/2) * picture.w / 640) * window / drawable; the unit
  // just before it (ceil(c) - 1), whose middle lies within half a unit of c, inside the pixel.
  const auto along = [](int at, int window, int drawable, int offset, int length, int game) {
    const std::int64_t numerator =
        (2 * std::int64_t{offset} * game + (2 * std::int64_t{at} + 1) * length) * window;
    // At twice the size, game pixel 2 has its middle at 5.0, so the result is 4, whose own middle
    // 4.5 still lies in that pixel. At scale 1 the middle 2.5 gives 2.
    return static_cast<int>(CeilDiv(numerator, 2 * std::int64_t{game} * drawable) - 1);
  };
  return {
      along(gameX, units.windowWidth, units.drawableWidth, picture.x, picture.w, ScreenWidth),
      along(gameY, units.windowHeight, units.drawableHeight, picture.y, picture.h, ScreenHeight)};
}

Viewport UnitsOfArea(const Viewport& picture, const Units& units, const ScreenRect& area) {
  if (picture.w == 0 || units.drawableWidth <= 0 || units.drawableHeight <= 0) return {};
  // The units whose middle lies in the pixels first to last: game pixel p starts at drawable
  // picture.x + p * picture.w / 640, and unit u's middle is at (u + 1/2) * drawable / window.
  const auto along = [](int first, int last, int window, int drawable, int offset, int length,
                        int game) {
    // The first unit whose middle is at or past the start of `pixel`. Asking it for the pixel
    // after the area as well gives the end, so areas that touch share no unit and leave no gap
    // between them.
    const auto before = [&](int pixel) {
      const std::int64_t numerator =
          (std::int64_t{offset} * game + std::int64_t{pixel} * length) * 2 * window -
          std::int64_t{game} * drawable;
      return CeilDiv(numerator, 2 * std::int64_t{game} * drawable);
    };
    const auto low = static_cast<int>(before(first));
    const auto high = static_cast<int>(before(last + 1)) - 1;
    // In a picture smaller than the game's, an area may hold no unit's middle at all; it still
    // gets one unit. At twice the size, pixel 3 alone gives units 6 to 7.
    return std::pair{low, std::max(1, high - low + 1)};
  };
  const auto [x, w] = along(area.left, area.right, units.windowWidth, units.drawableWidth,
                            picture.x, picture.w, ScreenWidth);
  const auto [y, h] = along(area.top, area.bottom, units.windowHeight, units.drawableHeight,
                            picture.y, picture.h, ScreenHeight);
  return {x, y, w, h};
}

Units UnitsOf(const WindowGeometry& geometry) {
  return {geometry.windowWidth, geometry.windowHeight, geometry.drawableWidth,
          geometry.drawableHeight};
}

// A window whose units are its pixels.
constexpr Units PixelUnits = {1, 1, 1, 1};

}  // namespace

WindowPoint GameToWindow(const WindowGeometry& geometry, int gameX, int gameY) {
  const Viewport picture =
      PictureRect(geometry.drawableWidth, geometry.drawableHeight, geometry.filter);
  return PointOfPixel(picture, UnitsOf(geometry), gameX, gameY);
}

Viewport AreaInWindow(const WindowGeometry& geometry, const ScreenRect& area) {
  const Viewport picture =
      PictureRect(geometry.drawableWidth, geometry.drawableHeight, geometry.filter);
  return UnitsOfArea(picture, UnitsOf(geometry), area);
}

WindowPoint GameToPicture(const Viewport& picture, int gameX, int gameY) {
  return PointOfPixel(picture, PixelUnits, gameX, gameY);
}

Viewport AreaInPicture(const Viewport& picture, const ScreenRect& area) {
  return UnitsOfArea(picture, PixelUnits, area);
}

int ScaleThatFits(int width, int height) {
  // Never below 1, even where one whole screen does not fit; 1920 x 1080 gives min(3, 2) = 2.
  return std::max(1, std::min(width / ScreenWidth, height / ScreenHeight));
}

int WindowScale(int requested, int usableWidth, int usableHeight, std::string& note) {
  note.clear();
  const int fits = ScaleThatFits(usableWidth, usableHeight);
  // Zero or less asks for the largest scale that fits and leaves the note empty; only a request
  // that had to be lowered fills it.
  if (requested <= 0) return fits;
  if (requested <= fits) return requested;
  note = "vorlen-kesh: --scale " + std::to_string(requested) + " does not fit the desktop (" +
         std::to_string(usableWidth) + " x " + std::to_string(usableHeight) + "): scale " +
         std::to_string(fits);
  return fits;
}

// The areas come from top to bottom with their edges included and no row in two of them; equal
// screens give an empty list.
std::vector<ScreenRect> ChangedAreas(const ScreenIndices& before, const ScreenIndices& after) {
  std::vector<ScreenRect> areas;
  int lastChanged = -1;
  for (int y = 0; y < ScreenHeight; ++y) {
    const std::uint8_t* a = before.data() + y * ScreenWidth;
    const std::uint8_t* b = after.data() + y * ScreenWidth;
    if (std::memcmp(a, b, ScreenWidth) == 0) continue;
    // The two scans need no bounds check, because memcmp has just found a difference in this row
    // and each stops there at the latest.
    int left = 0;
    while (a[left] == b[left]) ++left;
    int right = ScreenWidth - 1;
    while (a[right] == b[right]) --right;
    // Changed rows 10 and 19 have eight equal rows between them and become one area; 10 and 20
    // have nine and stay apart. A joined area grows to the widest extent of its rows.
    if (lastChanged >= 0 && y - lastChanged - 1 <= JoinedRowGap) {
      ScreenRect& area = areas.back();
      area.left = std::min(area.left, left);
      area.right = std::max(area.right, right);
      area.bottom = y;
    } else {
      areas.push_back({left, y, right, y});
    }
    lastChanged = y;
  }
  return areas;
}

// --- Scaling ---

PictureScaler::PictureScaler(int width, int height, ScaleFilter filter)
    : picture_(PictureRect(width, height, filter)),
      columns_(Taps(picture_.w, ScreenWidth)),
      rows_(Taps(picture_.h, ScreenHeight)) {}

std::vector<PictureScaler::Tap> PictureScaler::Taps(int length, int gameLength) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(length, 0)));
  if (length <= 0) return taps;
  // k texels a game pixel, gameLength x k in all; the sample of pixel o lies at texel
  // (o + 1/2) * texels / length - 1/2, between texels i and i + 1.
  const std::int64_t k = (length + gameLength - 1) / gameLength;
  // At least as many texels as output pixels, so the first sample is not negative. At a whole
  // scale the two counts are equal, each remainder is 0 and nothing is blended.
  const std::int64_t texels = gameLength * k;
  const std::int64_t denominator = 2 * std::int64_t{length};
  for (int o = 0; o < length; ++o) {
    const std::int64_t numerator = (2 * std::int64_t{o} + 1) * texels - length;  // never < 0
    const std::int64_t i = numerator / denominator;
    const std::int64_t remainder = numerator - i * denominator;
    // Rounded to 256ths, so a remainder just short of the denominator can reach 256, which the
    // case below moves on to the next pixel.
    int weight = static_cast<int>((remainder * 256 + denominator / 2) / denominator);
    int first = static_cast<int>(std::min(i, texels - 1) / k);
    const int second = static_cast<int>(std::min(i + 1, texels - 1) / k);
    if (weight == 256) {
      // Rounded onto the next texel.
      first = second;
      weight = 0;
    }
    // Both texels belong to one game pixel, so there is nothing to mix. For 960 columns k is 2:
    // output 0 is pure pixel 0, output 1 mixes pixels 0 and 1 with weight 128, and output 2 is
    // pure pixel 1.
    if (first == second) weight = 0;
    // An unblended tap names the same pixel twice, so Covering does not count a neighbour it does
    // not use, and Draw finds repeated rows by comparing taps.
    taps[static_cast<std::size_t>(o)] = {static_cast<std::uint16_t>(first),
                                         static_cast<std::uint16_t>(weight == 0 ? first : second),
                                         static_cast<std::uint16_t>(weight)};
  }
  return taps;
}

// The output pixels that sample any pixel of the area, blended seams included. Both indices of the
// taps never decrease, so these form one run: at 960 columns, game column 1 is covered by outputs
// 1 and 2.
Viewport PictureScaler::Covering(const ScreenRect& area) const {
  const auto span = [](const std::vector<Tap>& taps, int low, int high, int offset, int& from,
                       int& length) {
    const auto begin =
        std::find_if(taps.begin(), taps.end(), [low](const Tap& tap) { return tap.second >= low; });
    const auto end =
        std::find_if(begin, taps.end(), [high](const Tap& tap) { return tap.first > high; });
    from = offset + static_cast<int>(begin - taps.begin());
    length = static_cast<int>(end - begin);
  };
  Viewport part;
  span(columns_, area.left, area.right, picture_.x, part.x, part.w);
  span(rows_, area.top, area.bottom, picture_.y, part.y, part.h);
  // In a shrunken picture the area may fall between samples and touch no output; Draw returns at
  // once for the empty part.
  if (part.w == 0 || part.h == 0) return {};
  return part;
}

// `left` and `right` count from the picture's left edge, not the window's, and `right` is
// excluded.
void PictureScaler::DrawRow(const std::uint8_t* row, const std::array<std::uint32_t, 16>& colours,
                            int left, int right, std::uint32_t* out) const {
  for (int o = left; o < right; ++o) {
    const Tap& tap = columns_[static_cast<std::size_t>(o)];
    const std::uint32_t a = colours[row[tap.first] & 15];
    *out++ = tap.weight == 0 ? a : Mix(a, colours[row[tap.second] & 15], tap.weight);
  }
}

// `part` must lie inside the picture, as Covering gives it. `out` is the part's own top left
// corner, and `pitch` counts pixels, not bytes.
void PictureScaler::Draw(const ScreenIndices& pixels, const std::array<std::uint32_t, 16>& colours,
                         const Viewport& part, std::uint32_t* out, int pitch) const {
  if (part.w <= 0 || part.h <= 0) return;
  const int left = part.x - picture_.x;
  const int right = left + part.w;
  std::vector<std::uint32_t> below;
  const Tap* previous = nullptr;
  for (int y = part.y; y < part.y + part.h; ++y) {
    const Tap& tap = rows_[static_cast<std::size_t>(y - picture_.y)];
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y - part.y) * pitch;
    // At a whole scale of 2, every second line is such a copy. `previous` is unset on the first
    // line, so the line above is read only once it has been drawn.
    if (previous && *previous == tap) {
      // The same row of the picture as the line above.
      std::memcpy(line, line - pitch, sizeof(std::uint32_t) * static_cast<std::size_t>(part.w));
      continue;
    }
    previous = &tap;
    DrawRow(pixels.data() + tap.first * ScreenWidth, colours, left, right, line);
    if (tap.weight == 0) continue;
    below.resize(static_cast<std::size_t>(part.w));
    // Each of the two game rows is blended across first, then the two results are blended down the
    // picture by the row's weight.
    DrawRow(pixels.data() + tap.second * ScreenWidth, colours, left, right, below.data());
    for (int x = 0; x < part.w; ++x) {
      line[x] = Mix(line[x], below[static_cast<std::size_t>(x)], tap.weight);
    }
  }
}
