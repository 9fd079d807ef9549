// Averages of a series of games, written as the comparison table shows them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The field of the comparison table's averages.
constexpr int AverageWidth = 10;

// sum / count with exactly three decimals, rounded half up on the exact quotient (17 / 16 =
// 1.0625 is written 1.063; a negative average rounds its magnitude the same way), right-aligned
// in a field of `width` characters; a longer text widens the field. count must be positive.
std::string FormatAverage(std::int64_t sum, std::int64_t count, int width = AverageWidth);

// FormatAverage(sum, count), in a field of AverageWidth, in a buffer of its own, without a string:
// the comparison table writes four of them after every game.
class AverageText {
 public:
  AverageText(std::int64_t sum, std::int64_t count);
  operator std::string_view() const { return {text_, length_}; }

 private:
  char text_[32];  // the field, or the sign, 19 digits, the point and three decimals
  std::size_t length_;
};
