// The window's icon: the game's board and pegs as icongen draws them at build time, held in the
// program.
#pragma once

#include <cstdint>

inline constexpr int WindowIconSide = 64;

// WindowIconSide x WindowIconSide pixels of 8-bit red, green, blue and alpha, row by row from the
// top.
extern const std::uint8_t WindowIconPixels[WindowIconSide * WindowIconSide * 4];
