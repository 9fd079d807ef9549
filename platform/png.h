// PNG files of the screen, as the user sees it through the palette.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

// False when the file cannot be written.
bool WritePng(const std::string& path, const RgbImage& image);

// Nothing when the file cannot be read as a PNG; any PNG is turned into 8-bit RGB.
std::optional<RgbImage> ReadPng(const std::string& path);
