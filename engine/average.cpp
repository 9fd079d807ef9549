// Averages written with three decimals, from exact integer arithmetic.
#include "average.h"

#include <cassert>
#include <charconv>

std::string FormatAverage(std::int64_t sum, std::int64_t count, int width) {
  assert(count > 0);
  // Thousandths of the magnitude, rounded half up: floor((2000 |sum| + count) / (2 count)).
  const bool negative = sum < 0;
  const std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(sum)
                                           : static_cast<std::uint64_t>(sum);
  const auto divisor = static_cast<std::uint64_t>(count);
  const std::uint64_t thousandths = (2000 * magnitude + divisor) / (2 * divisor);

  // Written into a buffer, the comparison table writes four of them after every game: the sign,
  // the whole part, the point and three digits.
  char digits[32];
  char* end = digits;
  if (negative && thousandths != 0) *end++ = '-';
  end = std::to_chars(end, digits + sizeof digits, thousandths / 1000).ptr;
  const auto fraction = static_cast<unsigned>(thousandths % 1000);
  *end++ = '.';
  *end++ = static_cast<char>('0' + fraction / 100);
  *end++ = static_cast<char>('0' + fraction / 10 % 10);
  *end++ = static_cast<char>('0' + fraction % 10);
  const auto length = static_cast<int>(end - digits);
  std::string text(static_cast<std::size_t>(width > length ? width - length : 0), ' ');
  text.append(digits, end);
  return text;
}
