// The mouse as the driver gives it to the program, from the events of a real mouse: one moment
// at a time, so that no press or release is lost however short it was, and the position the
// program acts on is the one the button changed at. Pure: the window hosts feed it their events
// and ask it what each read of the program sees.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

#include "platform/graphics.h"
#include "platform/host.h"

// A real mouse may press and release in the same instant (a tap, a touchpad click, a synthetic
// click) and move right after a press, while the program reads the buttons and the position in
// separate calls, now and then. The sampler replays what happened as a series of moments, each
// held long enough for the reads that come for it:
// - A button change is queued with the buttons it left and the position it happened at.
// - A read of the buttons moves on to the next moment when the one shown has been seen enough:
//   first the pointer arrives where the next change happened (two reads), then the change
//   itself. A change shown stays for ChangeHold of time, as a press of a real button lasts, and
//   for a number of reads of the buttons: a release for two, a press for PressReads. The longest
//   way from the read that takes a press to the reads of where it was has four reads of the
//   buttons (the wait for the press that asks for the next guess, the title button's poll, then
//   the code entry's polls of the right and the left button); the press is held until the read
//   after them, so that it is still down, where it was, for every read that comes for it, however
//   slow the machine.
//   With nothing queued, a read shows the mouse as it is now.
// - A read of the position never moves past a button change: it gives the position of the
//   change just shown while it is held (a release only for its time), else the position of the
//   next queued change, else where the mouse is now.
// - A change that nobody read for ChangeLifetime is not shown, as a driver would never have
//   reported it, but the buttons it left stand; so it is with the oldest when more than
//   MaxChanges wait.
class PointerSampler {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr auto ChangeHold = std::chrono::milliseconds(30);
  static constexpr int PressReads = 5;
  static constexpr int OtherReads = 2;
  static constexpr auto ChangeLifetime = std::chrono::milliseconds(500);
  static constexpr std::size_t MaxChanges = 8;

  // The mouse moved to (x, y), in screen pixels (outside the screen or the confinement is
  // fine: every answer is kept inside them).
  void Moved(int x, int y);
  // A button (LeftButton or RightButton) went down or up at (x, y).
  void ButtonChanged(int button, bool down, int x, int y, Clock::time_point when);
  // The program put the pointer at (x, y) (MouseMoveTo): every answer from now on is there,
  // queued changes included, until the mouse moves.
  void Placed(int x, int y);
  // The confinement from now on, edges included.
  void Confine(const ScreenRect& area);
  // Forgets every queued change (the screen closed).
  void Clear();

  // A read of the buttons: the buttons and the position of one moment.
  PointerState ReadButtons(Clock::time_point now);
  // A read of the position; the buttons are those of the moment last shown.
  PointerState ReadPosition(Clock::time_point now);
  // True when a read of the buttons now would show something the last one did not, or is
  // needed to move on: a waiting program need not sleep.
  bool HasNews(Clock::time_point now) const;

  // The mouse as it is now, inside the confinement: where the cursor is drawn.
  PointerState Live() const { return Inside(live_); }
  // The confinement as it holds: inside the screen, left <= right, top <= bottom.
  ScreenRect Bounds() const;

 private:
  struct Change {
    PointerState state;
    Clock::time_point when;
  };
  enum class Moment {
    Now,      // the mouse as it was when last read: the next moment can follow at once
    Arrival,  // the pointer where the next queued change happened, before that change
    Change,   // a queued change, held for its reads and ChangeHold
  };

  bool HeldForTime(Clock::time_point now) const;
  bool HeldForReads() const;
  bool PositionHeld(Clock::time_point now) const;
  bool MayMoveOn(Clock::time_point now) const;
  void ForgetOldest();
  void ForgetOld(Clock::time_point now);
  PointerState Inside(PointerState state) const;

  PointerState live_{ScreenWidth / 2, ScreenHeight / 2, 0};
  PointerState shown_{ScreenWidth / 2, ScreenHeight / 2, 0};
  Moment moment_ = Moment::Now;
  int reads_ = 0;         // reads of the buttons that showed the moment
  bool pressed_ = false;  // the moment is a change that pressed a button
  Clock::time_point shownAt_{};
  std::deque<Change> changes_;
  ScreenRect area_{0, 0, ScreenWidth - 1, ScreenHeight - 1};
};
