// The mouse as the driver gives it to the program, one moment at a time.
#include "platform/hosting/pointer_sampler.h"

#include <algorithm>

void PointerSampler::Moved(int x, int y) {
  live_.x = x;
  live_.y = y;
}

void PointerSampler::ButtonChanged(int button, bool down, int x, int y, Clock::time_point when) {
  live_.x = x;
  live_.y = y;
  live_.buttons = down ? (live_.buttons | button) : (live_.buttons & ~button);
  if (changes_.size() == MaxChanges) ForgetOldest();
  changes_.push_back({live_, when});
}

void PointerSampler::Placed(int x, int y) {
  live_.x = x;
  live_.y = y;
  shown_.x = x;
  shown_.y = y;
  for (Change& change : changes_) {
    change.state.x = x;
    change.state.y = y;
  }
}

void PointerSampler::Confine(const ScreenRect& area) {
  area_ = area;
}

void PointerSampler::Clear() {
  changes_.clear();
  shown_ = live_;
  moment_ = Moment::Now;
  reads_ = 0;
  pressed_ = false;
}

bool PointerSampler::HeldForTime(Clock::time_point now) const {
  return moment_ == Moment::Change && now - shownAt_ < ChangeHold;
}

bool PointerSampler::HeldForReads() const {
  return moment_ != Moment::Now && reads_ < (pressed_ ? PressReads : OtherReads);
}

bool PointerSampler::PositionHeld(Clock::time_point now) const {
  return HeldForTime(now) || (moment_ == Moment::Change && pressed_ && HeldForReads());
}

bool PointerSampler::MayMoveOn(Clock::time_point now) const {
  return !HeldForTime(now) && !HeldForReads();
}

// A change forgotten is shown as no moment of its own, but the buttons it left stand: a release
// nobody saw still ends its press, so that the next press is one of its own.
void PointerSampler::ForgetOldest() {
  shown_ = changes_.front().state;
  moment_ = Moment::Now;
  pressed_ = false;
  changes_.pop_front();
}

void PointerSampler::ForgetOld(Clock::time_point now) {
  if (!MayMoveOn(now)) return;
  while (!changes_.empty() && now - changes_.front().when > ChangeLifetime) ForgetOldest();
}

ScreenRect PointerSampler::Bounds() const {
  const int left = std::clamp(area_.left, 0, ScreenWidth - 1);
  const int top = std::clamp(area_.top, 0, ScreenHeight - 1);
  return {left, top, std::clamp(area_.right, left, ScreenWidth - 1),
          std::clamp(area_.bottom, top, ScreenHeight - 1)};
}

PointerState PointerSampler::Inside(PointerState state) const {
  const ScreenRect bounds = Bounds();
  state.x = std::clamp(state.x, bounds.left, bounds.right);
  state.y = std::clamp(state.y, bounds.top, bounds.bottom);
  return state;
}

PointerState PointerSampler::ReadButtons(Clock::time_point now) {
  ForgetOld(now);
  if (!MayMoveOn(now)) {
    ++reads_;
    return Inside(shown_);
  }
  reads_ = 1;
  pressed_ = false;
  if (changes_.empty()) {
    shown_ = live_;
    moment_ = Moment::Now;
    return Inside(shown_);
  }
  const Change& next = changes_.front();
  if (next.state.x != shown_.x || next.state.y != shown_.y) {
    // The pointer first arrives where the button changed, buttons as they were: a drop is
    // seen where it was let go.
    shown_.x = next.state.x;
    shown_.y = next.state.y;
    moment_ = Moment::Arrival;
    return Inside(shown_);
  }
  pressed_ = (next.state.buttons & ~shown_.buttons) != 0;
  shown_ = next.state;
  shownAt_ = now;
  moment_ = Moment::Change;
  changes_.pop_front();
  return Inside(shown_);
}

PointerState PointerSampler::ReadPosition(Clock::time_point now) {
  ForgetOld(now);
  if (!PositionHeld(now)) {
    const PointerState& next = changes_.empty() ? live_ : changes_.front().state;
    shown_.x = next.x;
    shown_.y = next.y;
  }
  return Inside(shown_);
}

bool PointerSampler::HasNews(Clock::time_point now) const {
  if (HeldForTime(now)) return false;
  // Reads count down the rest of a hold.
  if (!changes_.empty() || HeldForReads()) return true;
  const PointerState live = Inside(live_);
  const PointerState shown = Inside(shown_);
  return live.x != shown.x || live.y != shown.y || live.buttons != shown.buttons;
}
