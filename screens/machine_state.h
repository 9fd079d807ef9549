// The machine's state as the screens see it: what stands for the memory of the original machine
// and lives as long as the program. These are the screens' only globals; what a game or the run
// of the program decides is passed along as a value (Board, Session).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Room for one 21 x 21 patch of the screen, for pegs dragged and flown; allocated once when
// graphics open.
extern std::vector<std::uint8_t> ImageBuffer;

// The four user fonts, known to the graphics library by the names "scri", "bold", "lcom" and
// "tscr", in the order InstallFonts adds them.
enum class UserFont { FontScri, FontBold, FontLcom, FontTscr };
constexpr std::size_t UserFontCount = 4;

// The numbers the graphics library gave the user fonts when InstallFonts added them, by font.
extern std::array<std::int16_t, UserFontCount> UserFontNumbers;

// The number of a user font, as SetTextStyle takes it.
inline int FontNumber(UserFont font) {
  return UserFontNumbers[static_cast<std::size_t>(font)];
}
