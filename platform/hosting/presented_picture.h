// What a host for people last showed of the game's screen: so that it shows the picture again only
// when the picture would differ, and draws only what changed. The picture is the game's pixels
// through the palette, with the cursor composed over a copy where the pointer is. The window and
// the page keep one each.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/cursor_overlay.h"
#include "platform/graphics.h"
#include "platform/host.h"

// Two cursors look the same on the screen.
bool SameCursor(const CursorOverlay& a, const CursorOverlay& b);

class PresentedPicture {
 public:
  PresentedPicture();

  // True when the picture to show now differs from the one shown: none shown yet (or since
  // Forget), other game pixels (pixels changed and changed back in the meantime do not count),
  // another palette, another cursor, or a cursor shown while the pointer is elsewhere.
  bool Changed(const Framebuffer& screen, const CursorOverlay& cursor, int pointerX, int pointerY);

  // The picture to show now: the game's pixels with the cursor, if shown, at the pointer. The
  // shown one stays as it was until Shown.
  const ScreenIndices& Compose(const Framebuffer& screen, const CursorOverlay& cursor, int pointerX,
                               int pointerY);
  // The host has shown the picture Compose made last, of this screen, cursor and pointer.
  void Shown(const Framebuffer& screen, const CursorOverlay& cursor, int pointerX, int pointerY);

  // The next picture is shown whatever it is (the screen was opened again, the window exposed).
  void Forget() { any_ = false; }

  // Whether a picture is shown, and the picture and palette shown.
  bool Any() const { return any_; }
  const ScreenIndices& Picture() const { return *shown_; }
  const std::array<std::uint8_t, 16>& Palette() const { return palette_; }

 private:
  std::unique_ptr<ScreenIndices> composed_;
  std::unique_ptr<ScreenIndices> shown_;
  // The game's pixels as last shown, so that a picture drawn and taken away again in the
  // meantime (an effect in exclusive-or, a text painted over) is not shown once more.
  std::unique_ptr<ScreenIndices> pixels_;
  bool any_ = false;
  std::uint64_t changes_ = 0;
  std::array<std::uint8_t, 16> palette_{};
  CursorOverlay cursor_;
  int pointerX_ = -1;
  int pointerY_ = -1;
};
