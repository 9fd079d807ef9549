// Averages written with three decimals, from exact integer arithmetic.
#include "average.h"

#include <cassert>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace {

// The average without its field, into `digits` (room for 24): returns its end.
char* WriteAverage(std::int64_t sum, std::int64_t count, char* digits) {
  assert(count > 0);
  // Thousandths of the magnitude, rounded half up: floor((2000 |sum| + count) / (2 count)).
  const bool negative = sum < 0;
  const std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(sum)
                                           : static_cast<std::uint64_t>(sum);
  const auto divisor = static_cast<std::uint64_t>(count);
  const std::uint64_t dividend = 2000 * magnitude + divisor;
  // The comparison's sums and counts are small: a 32-bit division is several times quicker.
  const std::uint64_t thousandths =
      dividend <= UINT32_MAX && 2 * divisor <= UINT32_MAX
          ? static_cast<std::uint32_t>(dividend) / static_cast<std::uint32_t>(2 * divisor)
          : dividend / (2 * divisor);

  // The sign, the whole part, the point and three digits.
  char* end = digits;
  if (negative && thousandths != 0) *end++ = '-';
  end = std::to_chars(end, digits + 24, thousandths / 1000).ptr;
  const auto fraction = static_cast<unsigned>(thousandths % 1000);
  *end++ = '.';
  *end++ = static_cast<char>('0' + fraction / 100);
  *end++ = static_cast<char>('0' + fraction / 10 % 10);
  *end++ = static_cast<char>('0' + fraction % 10);
  return end;
}

}  // namespace

std::string FormatAverage(std::int64_t sum, std::int64_t count, int width) {
  char digits[24];
  const char* const end = WriteAverage(sum, count, digits);
  const auto length = static_cast<int>(end - digits);
  std::string text(static_cast<std::size_t>(width > length ? width - length : 0), ' ');
  text.append(digits, static_cast<std::size_t>(length));
  return text;
}

AverageText::AverageText(std::int64_t sum, std::int64_t count) {
  char digits[24];
  const char* const end = WriteAverage(sum, count, digits);
  const auto length = static_cast<std::size_t>(end - digits);
  const std::size_t blanks = length < AverageWidth ? AverageWidth - length : 0;
  std::memset(text_, ' ', blanks);
  std::memcpy(text_ + blanks, digits, length);
  length_ = blanks + length;
}
