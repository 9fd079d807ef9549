// PNG files: pictures of the screen written, and read back by the tests and tools.
#pragma once

#include <optional>
#include <string>

#include "platform/rgb_image.h"

// False when the file cannot be written.
bool WritePng(const std::string& path, const RgbImage& image);

// Nothing when the file cannot be read as a PNG; any PNG is turned into 8-bit RGB.
std::optional<RgbImage> ReadPng(const std::string& path);
