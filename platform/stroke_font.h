// The one stroke-font format of the graphics layer: per glyph, pen strokes and an advance.
#pragma once

#include <cstdint>

// A point of a stroke in font units, x to the right and y up from the baseline. A point whose x
// is PenUp lifts the pen: the next point starts a new stroke.
struct StrokePoint {
  std::int16_t x;
  std::int16_t y;
};

constexpr std::int16_t PenUp = INT16_MIN;

// The characters a font holds: ' ' to '~'.
constexpr int FirstGlyph = 32;
constexpr int LastGlyph = 126;
constexpr int GlyphCount = LastGlyph - FirstGlyph + 1;

// One character: its points are points[first] to points[first + count - 1]. The pen starts
// at x = left, and the next character starts at x = right.
struct StrokeGlyph {
  std::int16_t left;
  std::int16_t right;
  std::uint32_t first;
  std::uint16_t count;
};

// The linked image of a stroked font, as the program hands it to RegisterBGIfont.
struct StrokeFontImage {
  char magic[4];  // StrokeFontMagic
  char name[5];   // the library's name for the font, such as "TRIP" or "SCRI"
  // Pixels that the cap height takes at the font's natural size (size 4).
  std::int16_t naturalCapPixels;
  // Font units from the baseline to the top of the capitals, and to the bottom of descenders.
  std::int16_t capHeight;
  std::int16_t descent;
  // Every glyph is made of closed outlines with an inside, which FloodFill can fill.
  bool closedOutlines;
  StrokeGlyph glyphs[GlyphCount];
  const StrokePoint* points;
  std::uint32_t pointCount;
};

constexpr char StrokeFontMagic[4] = {'V', 'K', 'S', 'F'};

// The eight fonts held in the program, made at build time from Debian's font data.
extern const StrokeFontImage GothicFontImage;     // "GOTH": Hershey Gothic English
extern const StrokeFontImage SansSerifFontImage;  // "SANS": Hershey Roman duplex
extern const StrokeFontImage SmallFontImage;      // "LITT": Hershey Roman simplex
extern const StrokeFontImage TriplexFontImage;    // "TRIP": Hershey Roman triplex
extern const StrokeFontImage BoldFontImage;       // "BOLD": DejaVu Sans Bold, outlines
extern const StrokeFontImage ScriFontImage;       // "SCRI": Hershey Script simplex
extern const StrokeFontImage LcomFontImage;       // "LCOM": Hershey Times Roman
extern const StrokeFontImage TscrFontImage;       // "TSCR": Hershey Script complex
