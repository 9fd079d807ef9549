// Averages written with three decimals, from exact integer arithmetic.
#include "average.h"

#include <cassert>

std::string FormatAverage(std::int64_t sum, std::int64_t count, int width) {
  assert(count > 0);
  // Thousandths of the magnitude, rounded half up: floor((2000 |sum| + count) / (2 count)).
  const bool negative = sum < 0;
  const std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(sum)
                                           : static_cast<std::uint64_t>(sum);
  const auto divisor = static_cast<std::uint64_t>(count);
  const std::uint64_t thousandths = (2000 * magnitude + divisor) / (2 * divisor);

  const std::string fraction = std::to_string(thousandths % 1000);
  std::string text =
      std::to_string(thousandths / 1000) + '.' + std::string(3 - fraction.size(), '0') + fraction;
  if (negative && thousandths != 0) text.insert(0, 1, '-');
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}
