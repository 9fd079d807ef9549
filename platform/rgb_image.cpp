// The screen through its palette.
#include "platform/rgb_image.h"

// Converts the sixteen palette entries once, then fills three samples per pixel by looking its
// colour up.
RgbImage RenderScreen(const Framebuffer& screen) {
  RgbImage image{ScreenWidth, ScreenHeight,
                 std::vector<std::uint8_t>(ScreenWidth * ScreenHeight * 3)};
  std::array<Rgb, 16> colours;
  for (int i = 0; i < 16; ++i) colours[i] = EgaToRgb(screen.palette[i]);
  for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) {
    // The mask keeps the index below 16 whatever the upper bits hold.
    const Rgb& rgb = colours[screen.pixels[i] & 15];
    image.samples[3 * i] = rgb.red;
    image.samples[3 * i + 1] = rgb.green;
    image.samples[3 * i + 2] = rgb.blue;
  }
  return image;
}
