// The screen as the user sees it through the palette: 8-bit red, green and blue.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"

// An image of 8-bit red, green and blue samples, row by row from the top.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> samples;

  bool operator==(const RgbImage&) const = default;
};

// The framebuffer through its palette.
RgbImage RenderScreen(const Framebuffer& screen);
