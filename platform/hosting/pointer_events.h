// What a real mouse did, kept for the mouse driver's calls: where the pointer is and which buttons
// are down now, and the button changes the driver has not taken yet, each at the place where it
// happened. Pure: the window hosts feed it their events and hand the driver what it asks for.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

#include "platform/graphics.h"
#include "platform/host.h"

// A real mouse may press and release in the same instant (a tap, a touchpad's click, a synthetic
// click) and move right after a press, between two calls of the driver. The driver sees every
// change in order, with its place, and makes of them what the program is shown (mouse/): this
// only keeps them until it asks.
// - A change the driver has not taken ChangeLifetime after it came is let go: the program did
//   not look at the mouse for that long (a flight, a tune), and a click made then was not meant
//   for what comes next. The buttons it left stand. So it is with the oldest when more than
//   MaxChanges wait.
// - Every place is given inside the confinement.
class PointerEvents {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr auto ChangeLifetime = std::chrono::milliseconds(500);
  static constexpr std::size_t MaxChanges = 16;

  // The mouse moved to (x, y), in screen pixels (outside the screen or the confinement is fine).
  void Moved(int x, int y);
  // A button (LeftButton or RightButton) went down or up at (x, y).
  void ButtonChanged(int button, bool down, int x, int y, Clock::time_point when);
  // The program put the pointer at (x, y) (MouseMoveTo): from now on it is there, and so are the
  // changes still waiting, until the mouse moves.
  void Placed(int x, int y);
  // The confinement from now on, edges included.
  void Confine(const ScreenRect& area);
  // Forgets every waiting change (the screen closed).
  void Clear();

  // The driver's read: the pointer now, after the changes too old at `now` were let go.
  PointerState Read(Clock::time_point now);
  // The oldest change the driver has not taken, if any.
  bool Take(ButtonChange& change);
  // True when a read now would give the driver something the last one did not: a change waits,
  // or the pointer moved or its buttons changed since. A waiting program need not sleep then.
  bool HasNews() const;
  // The buttons (LeftButton, RightButton) that are down now or have a change waiting.
  int ButtonsAstir() const;

  // The mouse as it is now, inside the confinement: where the cursor is drawn.
  PointerState Live() const { return Inside(live_); }
  // The confinement as it holds: inside the screen, left <= right, top <= bottom.
  ScreenRect Bounds() const;

 private:
  struct Change {
    ButtonChange change;
    Clock::time_point when;
  };

  PointerState Inside(PointerState state) const;

  PointerState live_{ScreenWidth / 2, ScreenHeight / 2, 0};
  PointerState read_{-1, -1, 0};  // what the driver's last read gave
  std::deque<Change> changes_;
  ScreenRect area_{0, 0, ScreenWidth - 1, ScreenHeight - 1};
};
