// A host whose mouse is a real one as the window gives it: the user's presses, releases and
// moves arrive between the program's reads, and the program sees them through the sampler the
// window host uses.
#pragma once

#include <chrono>
#include <utility>
#include <vector>

#include "platform/hosting/pointer_sampler.h"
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

// The pointer comes from the sampler the window host uses, fed with the user's actions between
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
    return sampler_.ReadButtons(Time());
  }
  PointerState ReadPosition() override {
    BeforeRead();
    microseconds += readCost_ > 0 ? readCost_ : 10;
    return sampler_.ReadPosition(Time());
  }
  void MovePointer(int x, int y) override { sampler_.Placed(x, y); }
  void Delay(int ms) override {
    RecordingHost::Delay(ms);
    sinceAction_ = 0;
    pausedSinceAction_ = true;
  }
  void ConfinePointer(const ScreenRect& area) override { sampler_.Confine(area); }

 private:
  PointerSampler::Clock::time_point Time() const {
    return PointerSampler::Clock::time_point{} +
           std::chrono::microseconds(10'000'000 + microseconds);
  }

  void BeforeRead() {
    ++sinceAction_;
    while (next_ < actions_.size() && sinceAction_ >= actions_[next_].reads &&
           (pausedSinceAction_ || !actions_[next_].afterPause)) {
      const UserAction& action = actions_[next_++];
      if (action.kind == UserAction::Move) {
        sampler_.Moved(action.x, action.y);
      } else {
        sampler_.ButtonChanged(LeftButton, action.kind == UserAction::Press, action.x, action.y,
                               Time());
      }
      sinceAction_ = 0;
      pausedSinceAction_ = false;
    }
    if (next_ == actions_.size() && sinceAction_ > 5000) throw Stuck{};
  }

  PointerSampler sampler_;
  std::vector<UserAction> actions_;
  std::size_t next_ = 0;
  int sinceAction_ = 0;
  bool pausedSinceAction_ = false;
  long long readCost_;
};
