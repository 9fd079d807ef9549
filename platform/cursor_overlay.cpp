// Composing the cursor over the screen at presentation.
#include "platform/cursor_overlay.h"

void ComposeCursor(ScreenIndices& indices, const CursorOverlay& cursor, int x, int y) {
  if (!cursor.visible) return;
  const int left = x - cursor.hotX;
  const int top = y - cursor.hotY;
  for (int row = 0; row < 16; ++row) {
    const int py = top + row;
    // Clips pixel by pixel, so the cursor may hang over any edge: with x 0 and hotX 5, left is -5
    // and columns 0 to 4 are skipped.
    if (py < 0 || py >= ScreenHeight) continue;
    for (int column = 0; column < 16; ++column) {
      const int px = left + column;
      if (px < 0 || px >= ScreenWidth) continue;
      const int bit = 15 - column;
      const std::uint8_t screenMask = (cursor.shape[row] >> bit) & 1 ? 15 : 0;
      // Each mask bit is widened to four: colour 5 under bits 1 and 1 gives (5 AND 15) XOR 15 =
      // 10.
      const std::uint8_t cursorMask = (cursor.shape[16 + row] >> bit) & 1 ? 15 : 0;
      std::uint8_t& pixel = indices[py * ScreenWidth + px];
      pixel = static_cast<std::uint8_t>((pixel & screenMask) ^ cursorMask);
    }
  }
}

RgbImage RenderScreenWithCursor(const Framebuffer& screen, const CursorOverlay& cursor, int x,
                                int y) {
  // Drawn on a copy, so the caller's framebuffer never holds the cursor.
  Framebuffer shown = screen;
  ComposeCursor(shown.pixels, cursor, x, y);
  return RenderScreen(shown);
}
