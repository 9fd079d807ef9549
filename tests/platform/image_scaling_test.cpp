// Cropping and area-averaged resizing, as the icon is made.
#include "platform/image_scaling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A grey picture: one sample value a pixel, the same in red, green and blue.
RgbImage Grey(int width, int height, const std::vector<int>& values) {
  RgbImage image{width, height, {}};
  for (const int value : values) {
    for (int c = 0; c < 3; ++c) image.samples.push_back(static_cast<std::uint8_t>(value));
  }
  return image;
}

TEST(ImageScaling, CropTakesTheRectangleAtItsCorner) {
  RgbImage image{3, 2, {}};
  // The samples run row by row, three to a pixel, so the pixel at column x, row y of this picture
  // starts at 3 * (3y + x). The crop starts at column 1, which is sample 3 in the first row and 12
  // in the second: hence 3 to 8 and then 12 to 17.
  for (int i = 0; i < 18; ++i) image.samples.push_back(static_cast<std::uint8_t>(i));
  const RgbImage part = CropImage(image, 1, 0, 2, 2);
  EXPECT_EQ(part, (RgbImage{2, 2, {3, 4, 5, 6, 7, 8, 12, 13, 14, 15, 16, 17}}));
}

TEST(ImageScaling, EachNewPixelIsTheMeanOfWhatItCovers) {
  struct Case {
    const char* what;
    RgbImage from;
    int width, height;
    RgbImage expected;
  };
  // Three into two: a new pixel covers one and a half old ones, so the first is (0 + 90 / 2) / 1.5
  // = 30 and the second (90 / 2 + 180) / 1.5 = 150. The mean of 0 and 1 is a half and goes up to
  // 1.
  const Case cases[] = {
      {"halving averages 2 x 2 blocks", Grey(4, 2, {0, 100, 10, 10, 200, 100, 30, 50}), 2, 1,
       Grey(2, 1, {100, 25})},
      {"a whole-number enlargement makes blocks", Grey(2, 1, {7, 200}), 6, 2,
       Grey(6, 2, {7, 7, 7, 200, 200, 200, 7, 7, 7, 200, 200, 200})},
      {"three into two counts the middle pixel a third in each", Grey(3, 1, {0, 90, 180}), 2, 1,
       Grey(2, 1, {30, 150})},
      {"two into three splits the middle new pixel", Grey(2, 1, {0, 90}), 3, 1,
       Grey(3, 1, {0, 45, 90})},
      {"the mean is rounded", Grey(2, 1, {0, 1}), 1, 1, Grey(1, 1, {1})},
      {"the same size changes nothing", Grey(2, 2, {1, 2, 3, 4}), 2, 2, Grey(2, 2, {1, 2, 3, 4})},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScaleImage(c.from, c.width, c.height), c.expected) << c.what;
}

TEST(ImageScaling, ColoursStayApartAndAPlainPictureStaysPlainAtAnySize) {
  const RgbImage colour{2, 1, {255, 0, 0, 0, 0, 255}};
  // Red and blue are averaged apart, 255 / 2 = 127.5 going up to 128.
  EXPECT_EQ(ScaleImage(colour, 1, 1), (RgbImage{1, 1, {128, 0, 128}}));
  const RgbImage plain = Grey(64, 64, std::vector<int>(64 * 64, 173));
  // Sides such as 48 and 100 make new pixels cover parts of old ones; the weights must still add
  // up so that 173 stays exactly 173.
  for (const int side : {16, 32, 48, 64, 100, 128, 256}) {
    EXPECT_EQ(ScaleImage(plain, side, side), Grey(side, side, std::vector<int>(side * side, 173)))
        << side;
  }
}

}  // namespace
