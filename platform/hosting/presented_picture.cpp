// What a host last showed of the game's screen.
#include "platform/hosting/presented_picture.h"

#include <utility>

// Decides whether the screen must be shown again and keeps what was shown last. Compose builds the
// next picture in a buffer of its own, and Shown swaps it in, so Shown must follow a Compose of
// the same screen, cursor and pointer.
bool SameCursor(const CursorOverlay& a, const CursorOverlay& b) {
  return a.visible == b.visible && a.hotX == b.hotX && a.hotY == b.hotY && a.shape == b.shape;
}

PresentedPicture::PresentedPicture()
    : composed_(std::make_unique<ScreenIndices>()),
      shown_(std::make_unique<ScreenIndices>()),
      pixels_(std::make_unique<ScreenIndices>()) {}

bool PresentedPicture::Changed(const Framebuffer& screen, const CursorOverlay& cursor, int pointerX,
                               int pointerY) {
  if (!any_) return true;
  if (screen.palette != palette_) return true;
  // An equal counter spares comparing the pixels.
  if (screen.changes != changes_) {
    if (screen.pixels != *pixels_) return true;
    // The pixels match those shown, so taking over the counter spares the next call this
    // comparison.
    changes_ = screen.changes;
  }
  if (!SameCursor(cursor, cursor_)) return true;
  return cursor.visible && (pointerX != pointerX_ || pointerY != pointerY_);
}

const ScreenIndices& PresentedPicture::Compose(const Framebuffer& screen,
                                               const CursorOverlay& cursor, int pointerX,
                                               int pointerY) {
  ScreenIndices& picture = *composed_;
  picture = screen.pixels;
  if (cursor.visible) ComposeCursor(picture, cursor, pointerX, pointerY);
  return picture;
}

void PresentedPicture::Shown(const Framebuffer& screen, const CursorOverlay& cursor, int pointerX,
                             int pointerY) {
  // Only the pointers change places: the reference Compose returned is now Picture(), and the next
  // Compose overwrites the older buffer.
  std::swap(composed_, shown_);
  *pixels_ = screen.pixels;
  any_ = true;
  changes_ = screen.changes;
  palette_ = screen.palette;
  cursor_ = cursor;
  pointerX_ = pointerX;
  pointerY_ = pointerY;
}
