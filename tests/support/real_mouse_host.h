// A host whose mouse is a real one as the window gives it: the user's presses, releases and
// moves arrive between the program's reads, and are kept for the mouse driver as the window
// host keeps them.
#pragma once

#include <chrono>
#include <utility>
#include <vector>

#include "platform/hosting/pointer_events.h"
#include "support/recording_host.h"

// What the user does with the mouse, after the program has made `reads` more reads of it since
// the user's previous action and since the program's last pause; with `afterPause`, only once
// the program has paused since that action (the user waits for a flight to end).
struct UserAction {
  enum Kind { Move, Press, Release } kind;
  int x;
  int y;
  int reads = 0;
  bool afterPause = false;
};

inline std::vector<UserAction> Tap(int x, int y, int reads, bool afterPause = false) {
  return {{UserAction::Move, x, y, reads, afterPause},
          {UserAction::Press, x, y},
          {UserAction::Release, x, y}};
}

// The user's actions stopped coming and the program still reads: what it waited for was lost.
struct Stuck {};

// The pointer comes from the events the window host keeps, fed with the user's actions between
// the program's reads; time passes by the program's delays, a millisecond with each read that
// waits and ten microseconds with one that does not, or `readCost` with every read (a slow or
// busy machine).
class RealMouseHost : public RecordingHost {
 public:
  explicit RealMouseHost(std::vector<UserAction> actions, long long readCost = 0)
      : actions_(std::move(actions)), readCost_(readCost) {}

  PointerState ReadPointer(bool mayWait) override {
    BeforeRead();
    microseconds += readCost_ > 0 ? readCost_ : mayWait ? 1000 : 10;
    return events_.Read(Time());
  }
  bool TakeButtonChange(ButtonChange& change) override { return events_.Take(change); }
  void MovePointer(int x, int y) override { events_.Placed(x, y); }
  void Delay(int ms) override {
    RecordingHost::Delay(ms);
    sinceAction_ = 0;
    pausedSinceAction_ = true;
  }
  void ConfinePointer(const ScreenRect& area) override { events_.Confine(area); }

 private:
  PointerEvents::Clock::time_point Time() const {
    return PointerEvents::Clock::time_point{} +
           std::chrono::microseconds(10'000'000 + microseconds);
  }

  void BeforeRead() {
    ++sinceAction_;
    while (next_ < actions_.size() && sinceAction_ >= actions_[next_].reads &&
           (pausedSinceAction_ || !actions_[next_].afterPause)) {
      const UserAction& action = actions_[next_++];
      if (action.kind == UserAction::Move) {
        events_.Moved(action.x, action.y);
      } else {
        events_.ButtonChanged(LeftButton, action.kind == UserAction::Press, action.x, action.y,
                              Time());
      }
      sinceAction_ = 0;
      pausedSinceAction_ = false;
    }
    if (next_ == actions_.size() && sinceAction_ > 5000) throw Stuck{};
  }

  PointerEvents events_;
  std::vector<UserAction> actions_;
  std::size_t next_ = 0;
  int sinceAction_ = 0;
  bool pausedSinceAction_ = false;
  long long readCost_;
};
