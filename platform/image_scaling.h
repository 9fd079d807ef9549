// Cutting a part out of a picture and resizing it, for the program's icons.
#pragma once

#include "platform/rgb_image.h"

// The width x height pixels whose top left corner is (left, top); the part must lie inside.
RgbImage CropImage(const RgbImage& image, int left, int top, int width, int height);

// The picture resized to width x height by area averaging: each new pixel is the mean of the old
// pixels it covers, weighted by how much of each it covers. A whole-number enlargement makes each
// pixel a block of that colour; halving averages blocks of 2 x 2.
RgbImage ScaleImage(const RgbImage& image, int width, int height);
