// A real mouse's events, kept until the driver takes them.
#include "platform/hosting/pointer_events.h"

#include <algorithm>

// Keeps the mouse's present state and a queue of button changes for the driver. Events store
// places as they come; Inside clamps them only on the way out, so a new confinement also governs
// changes already waiting. Read gives the present state and drops stale changes, while Take hands
// out the rest, oldest first.
void PointerEvents::Moved(int x, int y) {
  live_.x = x;
  live_.y = y;
}

void PointerEvents::ButtonChanged(int button, bool down, int x, int y, Clock::time_point when) {
  live_.x = x;
  live_.y = y;
  live_.buttons = down ? (live_.buttons | button) : (live_.buttons & ~button);
  // Only the event is lost: live_.buttons already holds what it left.
  if (changes_.size() == MaxChanges) changes_.pop_front();
  changes_.push_back({{button, down, x, y}, when});
}

void PointerEvents::Placed(int x, int y) {
  live_.x = x;
  live_.y = y;
  for (Change& waiting : changes_) {
    waiting.change.x = x;
    waiting.change.y = y;
  }
}

void PointerEvents::Confine(const ScreenRect& area) {
  area_ = area;
}

void PointerEvents::Clear() {
  changes_.clear();
  // No clamped place is negative, so HasNews stays true until the next Read.
  read_ = {-1, -1, 0};
}

ScreenRect PointerEvents::Bounds() const {
  const int left = std::clamp(area_.left, 0, ScreenWidth - 1);
  const int top = std::clamp(area_.top, 0, ScreenHeight - 1);
  // Starting from left keeps the range valid for std::clamp: left 700, right 650 become 639 and
  // 639.
  return {left, top, std::clamp(area_.right, left, ScreenWidth - 1),
          std::clamp(area_.bottom, top, ScreenHeight - 1)};
}

PointerState PointerEvents::Inside(PointerState state) const {
  const ScreenRect bounds = Bounds();
  state.x = std::clamp(state.x, bounds.left, bounds.right);
  state.y = std::clamp(state.y, bounds.top, bounds.bottom);
  return state;
}

PointerState PointerEvents::Read(Clock::time_point now) {
  while (!changes_.empty() && now - changes_.front().when > ChangeLifetime) changes_.pop_front();
  read_ = Inside(live_);
  return read_;
}

bool PointerEvents::Take(ButtonChange& change) {
  if (changes_.empty()) return false;
  change = changes_.front().change;
  changes_.pop_front();
  const PointerState place = Inside({change.x, change.y, 0});
  change.x = place.x;
  change.y = place.y;
  return true;
}

bool PointerEvents::HasNews() const {
  if (!changes_.empty()) return true;
  const PointerState live = Inside(live_);
  // Both places are clamped, so movement beyond the confinement's edge that ends on the same pixel
  // is no news.
  return live.x != read_.x || live.y != read_.y || live.buttons != read_.buttons;
}

int PointerEvents::ButtonsAstir() const {
  int buttons = live_.buttons;
  for (const Change& waiting : changes_) buttons |= waiting.change.button;
  return buttons;
}
