// The board's screens under a real mouse, as the window gives it: taps whose press and release
// come in the same instant, and drags that move at once after the press, arriving between any
// two reads of the program. None may be lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/pointer_sampler.h"
#include "platform/runtime.h"
#include "screens/board.h"
#include "screens/colours.h"
#include "screens/entry.h"
#include "screens/game_state.h"
#include "support/graphics.h"
#include "support/recording_host.h"

namespace {

// What the user does with the mouse, after the program has made `reads` more reads of it since
// the user's previous action and since the program's last pause; with `afterPause`, only once
// the program has paused since that action (the user waits for a flight to end).
struct Action {
  enum Kind { Move, Press, Release } kind;
  int x;
  int y;
  int reads = 0;
  bool afterPause = false;
};

std::vector<Action> Tap(int x, int y, int reads, bool afterPause = false) {
  return {{Action::Move, x, y, reads, afterPause}, {Action::Press, x, y}, {Action::Release, x, y}};
}

// The user's actions stopped coming and the program still reads: what it waited for was lost.
struct Stuck {};

// The pointer comes from the sampler the window host uses, fed with the user's actions between
// the program's reads; time passes by the program's delays, a millisecond with each read that
// waits and ten microseconds with one that does not.
class RealMouseHost : public RecordingHost {
 public:
  explicit RealMouseHost(std::vector<Action> actions) : actions_(std::move(actions)) {}

  PointerState ReadPointer(bool mayWait) override {
    BeforeRead();
    microseconds += mayWait ? 1000 : 10;
    return sampler_.ReadButtons(Time());
  }
  PointerState ReadPosition() override {
    BeforeRead();
    microseconds += 10;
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
      const Action& action = actions_[next_++];
      if (action.kind == Action::Move) {
        sampler_.Moved(action.x, action.y);
      } else {
        sampler_.ButtonChanged(LeftButton, action.kind == Action::Press, action.x, action.y,
                               Time());
      }
      sinceAction_ = 0;
      pausedSinceAction_ = false;
    }
    if (next_ == actions_.size() && sinceAction_ > 5000) throw Stuck{};
  }

  PointerSampler sampler_;
  std::vector<Action> actions_;
  std::size_t next_ = 0;
  int sinceAction_ = 0;
  bool pausedSinceAction_ = false;
};

class RealMouseTest : public ::testing::Test {
 protected:
  // A board of 2 holes and 4 colours, the pointer resting on the board, and a user who does
  // `actions`.
  void Start(std::vector<Action> actions) {
    SetHost(nullptr);
    OpenTestGraphics();
    actions.insert(actions.begin(), {Action::Move, 300, 240, 0});
    host = std::make_unique<RealMouseHost>(std::move(actions));
    SetHost(host.get());
    ResetMouseDriver();
    // As calibrated on a machine of today: a pin's flight takes longer than a change is kept.
    SpeedFactor = 12;
    SetGamePalette();
    CurrentGameSize = GameSize{2, 4};
    DrawBoard(2, 4, BoardLeft);
    ImageBuffer.assign(ImageSize(10, 10, 30, 30), 0);
  }
  void TearDown() override { SetHost(nullptr); }

  bool TitleButtonSounded() const {
    return std::find(host->events.begin(), host->events.end(), "tone 700") != host->events.end();
  }

  std::unique_ptr<RealMouseHost> host;
};

std::string When(int first, int second) {
  return "after " + std::to_string(first) + " and " + std::to_string(second) + " reads";
}

TEST_F(RealMouseTest, TapsOnAPinSourceAndOnTheTitleButtonAreAllTaken) {
  for (int first = 1; first <= 40; ++first) {
    for (int second = 1; second <= 12; ++second) {
      std::vector<Action> actions = Tap(25, BlackPinY(4), first);
      // The title button is tapped once the pin has flown to its hole.
      for (const Action& action : Tap(TitleCentreX(BoardLeftFor(2), 2), 50, second, true)) {
        actions.push_back(action);
      }
      Start(actions);
      std::uint8_t blacks = 9;
      std::uint8_t whites = 9;
      try {
        EnterAnswer(BoardLeft, blacks, whites, 1);
      } catch (const Stuck&) {
        ADD_FAILURE() << "a tap was lost " << When(first, second);
        continue;
      }
      EXPECT_EQ(blacks, 1) << When(first, second);
      EXPECT_EQ(whites, 0) << When(first, second);
      EXPECT_TRUE(TitleButtonSounded()) << When(first, second);
    }
  }
}

TEST_F(RealMouseTest, DragsThatMoveAtOnceAfterThePressPickTheirPegUp) {
  const int left = BoardLeftFor(2);
  // After the press at once, the pointer is 40 pixels away; it reaches the hole `travel` reads
  // later and is let go `hold` reads after that (0: in the same instant).
  struct Pace {
    int travel;
    int hold;
  };
  const Pace paces[] = {{0, 0}, {0, 5}, {1, 1}, {3, 0}, {20, 40}};
  for (int first = 1; first <= 30; ++first) {
    for (const Pace& pace : paces) {
      std::vector<Action> actions;
      for (int k = 1; k <= 2; ++k) {
        const int start = PaletteY(1);
        actions.push_back({Action::Move, 25, start, k == 1 ? first : 20});
        actions.push_back({Action::Press, 25, start});
        actions.push_back({Action::Move, 65, start - 10});
        actions.push_back(
            {Action::Move, PegX(left, 2, static_cast<std::uint8_t>(k)), RowY(1), pace.travel});
        actions.push_back(
            {Action::Release, PegX(left, 2, static_cast<std::uint8_t>(k)), RowY(1), pace.hold});
      }
      Start(actions);
      const std::string when = When(first, pace.travel) + ", let go " + std::to_string(pace.hold);
      Code code;
      try {
        EnterCode(BoardLeft, code, 1);
      } catch (const Stuck&) {
        ADD_FAILURE() << "a drag was lost " << when;
        continue;
      }
      EXPECT_EQ(code[1], 1) << when;
      EXPECT_EQ(code[2], 1) << when;
    }
  }
}

}  // namespace
