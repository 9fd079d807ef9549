// Problem solving under a real mouse on a slow machine: the press that asks for the next guess
// goes through the wait for it, the title button's poll and the code entry's polls before the
// entry reads where it was, and a press that moves at once must still pick up its peg.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/problem_solving.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "screens/board.h"
#include "screens/colours.h"
#include "screens/machine_state.h"
#include "support/graphics.h"
#include "support/real_mouse_host.h"

namespace {

// A peg taken from the red one of the colour column and dropped into hole k of the row; with
// `atOnce`, the press moves 40 pixels in the same instant; with `afterPause`, it waits for the
// game's pause after the previous action.
void Drag(std::vector<UserAction>& actions, int left, int k, int row, bool atOnce,
          bool afterPause) {
  const int start = PaletteY(1);
  const int holeX = PegX(static_cast<std::int16_t>(left), 2, static_cast<std::uint8_t>(k));
  const int holeY = RowY(static_cast<std::uint8_t>(row));
  actions.push_back({UserAction::Move, 25, start, 10, afterPause});
  actions.push_back({UserAction::Press, 25, start, atOnce ? 0 : 10});
  if (atOnce) actions.push_back({UserAction::Move, 65, start - 10});
  actions.push_back({UserAction::Move, holeX, holeY, 10});
  actions.push_back({UserAction::Release, holeX, holeY, 10});
}

TEST(ProblemSolvingUnderARealMouse, TheGuessAfterAnAnswerStartsWithAPressThatMovesAtOnce) {
  // Every read of the mouse costs this long: on the fastest machine and on one much slower than
  // the time a press is held.
  for (const long long readCost : {0LL, 20'000LL}) {
    SetHost(nullptr);
    OpenTestGraphics();
    const int left = BoardLeftFor(2);
    std::vector<UserAction> actions;
    Drag(actions, left, 1, 1, false, false);
    Drag(actions, left, 2, 1, false, false);
    for (const UserAction& action : Tap(25, BlackPinY(2), 10)) actions.push_back(action);
    for (const UserAction& action :
         Tap(TitleCentreX(static_cast<std::int16_t>(left), 2), 50, 10, true)) {
      actions.push_back(action);
    }
    // "Enter another guess-code or hit Vorlen Kesh to end": the next guess's first peg.
    Drag(actions, left, 1, 2, true, true);
    RealMouseHost host(actions, readCost);
    SetHost(&host);
    ResetMouseDriver();
    SeedRandom(1);
    SetGamePalette();
    const Session session;  // the nominal speed factor, 12, and a colour monitor
    const Board board = DrawBoard(session, 2, 2);
    ImageBuffer.assign(ImageSize(10, 10, 30, 30), 0);
    // The user does no more: the game waits for the second peg of the second guess.
    EXPECT_THROW(ProblemSolving(session, board), Stuck);
    const auto holeX = board.PegX(1);
    EXPECT_EQ(GetPixel(holeX, RowY(1)), 1) << "first guess, cost " << readCost;
    EXPECT_EQ(GetPixel(holeX, RowY(2)), 1) << "second guess, cost " << readCost;
    SetHost(nullptr);
  }
}

}  // namespace
