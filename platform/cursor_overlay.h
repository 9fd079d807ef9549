// The screen as the user sees it: the framebuffer with the mouse cursor drawn over it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/rgb_image.h"

using ScreenIndices = std::array<std::uint8_t, ScreenWidth * ScreenHeight>;

// Draws a visible cursor, its hot spot at (x, y), over the colour indices: each pixel of its 16 x
// 16 shape becomes (pixel AND screen mask) XOR cursor mask over all four colour bits, so that
// masks 0 and 0 give black, 0 and 1 colour 15, 1 and 0 leave the pixel, 1 and 1 invert it.
void ComposeCursor(ScreenIndices& indices, const CursorOverlay& cursor, int x, int y);

// The framebuffer through its palette, with the cursor over it.
RgbImage RenderScreenWithCursor(const Framebuffer& screen, const CursorOverlay& cursor, int x,
                                int y);
