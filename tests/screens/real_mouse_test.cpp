// The board's screens under a real mouse, as the window gives it: taps whose press and release
// come in the same instant, and drags that move at once after the press, arriving between any
// two reads of the program. None may be lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "screens/board.h"
#include "screens/colours.h"
#include "screens/entry.h"
#include "screens/machine_state.h"
#include "support/graphics.h"
#include "support/real_mouse_host.h"

namespace {

class RealMouseTest : public ::testing::Test {
 protected:
  // A board of 2 holes and 4 colours, the pointer resting on the board, and a user who does
  // `actions`.
  void Start(std::vector<UserAction> actions) {
    SetHost(nullptr);
    OpenTestGraphics();
    actions.insert(actions.begin(), {UserAction::Move, 300, 240, 0});
    host = std::make_unique<RealMouseHost>(std::move(actions));
    SetHost(host.get());
    ResetMouseDriver();
    SetGamePalette();
    board = DrawBoard(session, 2, 4);
    ImageBuffer.assign(ImageSize(10, 10, 30, 30), 0);
  }
  void TearDown() override { SetHost(nullptr); }

  bool TitleButtonSounded() const {
    return std::find(host->events.begin(), host->events.end(), "tone 700") != host->events.end();
  }

  // The nominal speed factor, 12, as calibrated on a machine of today: a pin's flight takes
  // longer than a change is kept.
  const Session session;
  Board board;
  std::unique_ptr<RealMouseHost> host;
};

std::string When(int first, int second) {
  return "after " + std::to_string(first) + " and " + std::to_string(second) + " reads";
}

TEST_F(RealMouseTest, TapsOnAPinSourceAndOnTheTitleButtonAreAllTaken) {
  for (int first = 1; first <= 40; ++first) {
    for (int second = 1; second <= 12; ++second) {
      std::vector<UserAction> actions = Tap(25, BlackPinY(4), first);
      // The title button is tapped once the pin has flown to its hole.
      for (const UserAction& action : Tap(TitleCentreX(BoardLeftFor(2), 2), 50, second, true)) {
        actions.push_back(action);
      }
      Start(actions);
      std::uint8_t blacks = 9;
      std::uint8_t whites = 9;
      try {
        EnterAnswer(session, board, blacks, whites, 1);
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
      std::vector<UserAction> actions;
      for (int k = 1; k <= 2; ++k) {
        const int start = PaletteY(1);
        actions.push_back({UserAction::Move, 25, start, k == 1 ? first : 20});
        actions.push_back({UserAction::Press, 25, start});
        actions.push_back({UserAction::Move, 65, start - 10});
        actions.push_back(
            {UserAction::Move, PegX(left, 2, static_cast<std::uint8_t>(k)), RowY(1), pace.travel});
        actions.push_back(
            {UserAction::Release, PegX(left, 2, static_cast<std::uint8_t>(k)), RowY(1), pace.hold});
      }
      Start(actions);
      const std::string when = When(first, pace.travel) + ", let go " + std::to_string(pace.hold);
      Code code;
      try {
        EnterCode(session, board, code, 1);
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
