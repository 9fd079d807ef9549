// Cropping and area-averaged resizing of RGB pictures.
#include "platform/image_scaling.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// How much of each old pixel along one axis the new pixel `to` covers, in units of 1 / `newSize`
// of an old pixel; the weights of one new pixel add up to `oldSize`.
struct Span {
  int first = 0;
  std::vector<std::int64_t> weights;
};

std::vector<Span> Spans(int oldSize, int newSize) {
  std::vector<Span> spans(newSize);
  for (int to = 0; to < newSize; ++to) {
    // The new pixel covers [to * oldSize, (to + 1) * oldSize) in these units, old pixel `from`
    // covers [from * newSize, (from + 1) * newSize).
    const std::int64_t begin = std::int64_t{to} * oldSize;
    const std::int64_t end = begin + oldSize;
    Span& span = spans[to];
    span.first = static_cast<int>(begin / newSize);
    for (int from = span.first; from < oldSize && std::int64_t{from} * newSize < end; ++from) {
      const std::int64_t low = std::max(begin, std::int64_t{from} * newSize);
      const std::int64_t high = std::min(end, std::int64_t{from + 1} * newSize);
      span.weights.push_back(high - low);
    }
  }
  return spans;
}

}  // namespace

RgbImage CropImage(const RgbImage& image, int left, int top, int width, int height) {
  RgbImage part{width, height, std::vector<std::uint8_t>(std::size_t{3} * width * height)};
  for (int y = 0; y < height; ++y) {
    const auto from = image.samples.begin() + 3 * ((std::ptrdiff_t{top} + y) * image.width + left);
    std::copy(from, from + 3 * width, part.samples.begin() + std::ptrdiff_t{3} * y * width);
  }
  return part;
}

RgbImage ScaleImage(const RgbImage& image, int width, int height) {
  const std::vector<Span> columns = Spans(image.width, width);
  const std::vector<Span> rows = Spans(image.height, height);
  const std::int64_t area = std::int64_t{image.width} * image.height;
  RgbImage scaled{width, height, std::vector<std::uint8_t>(std::size_t{3} * width * height)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::int64_t sums[3] = {0, 0, 0};
      for (std::size_t j = 0; j < rows[y].weights.size(); ++j) {
        const int oldY = rows[y].first + static_cast<int>(j);
        for (std::size_t i = 0; i < columns[x].weights.size(); ++i) {
          const int oldX = columns[x].first + static_cast<int>(i);
          const std::int64_t weight = rows[y].weights[j] * columns[x].weights[i];
          const std::uint8_t* sample =
              &image.samples[3 * (static_cast<std::size_t>(oldY) * image.width + oldX)];
          for (int c = 0; c < 3; ++c) sums[c] += weight * sample[c];
        }
      }
      std::uint8_t* out = &scaled.samples[3 * (static_cast<std::size_t>(y) * width + x)];
      for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>((sums[c] + area / 2) / area);
    }
  }
  return scaled;
}
