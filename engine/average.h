// Averages of a series of games, written as the comparison table shows them.
#pragma once

#include <cstdint>
#include <string>

// sum / count with exactly three decimals, rounded half up on the exact quotient (17 / 16 =
// 1.0625 is written 1.063; a negative average rounds its magnitude the same way), right-aligned
// in a field of `width` characters; a longer text widens the field. count must be positive.
std::string FormatAverage(std::int64_t sum, std::int64_t count, int width = 10);
