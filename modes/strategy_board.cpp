// The strategy runs on the board: the engine's strategies with the board's work at every turn.
#include "modes/strategy_board.h"

#include <optional>

#include "engine/strategy1.h"
#include "engine/strategy2.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "screens/board.h"
#include "screens/entry.h"
#include "screens/game_state.h"
#include "screens/messages.h"

namespace {

// The user's way out while the computer plays: no message, the program simply ends.
void EndIfRightButtonDown() {
  if (!ButtonUpNow(RightButtonMask)) {
    CloseGraph();
    Halt(1);
  }
}

// Each turn of a run: the row emptied when it is used again, then the guess and its answer.
// Strategy 1 also gives the user the way out at the start of every turn; strategy 2 gives it at
// every node of its search instead.
class BoardRun : public BoardSearchHooks {
 public:
  BoardRun(const Code& secret, int holes, bool testButtonEachTurn)
      : secret_(secret), holes_(holes), testButtonEachTurn_(testButtonEachTurn) {}

  void Turn(int attempt, const Code& guess, Answer answer) override {
    (void)answer;  // ShowAndScoreGuess scores the guess again, as the engine just did
    if (testButtonEachTurn_) EndIfRightButtonDown();
    if (attempt > GuessRows) ClearBoardRow(BoardLeft, RowOfAttempt(attempt));
    Answer shown;
    ShowAndScoreGuess(BoardLeft, guess, static_cast<std::int8_t>(attempt), secret_, shown,
                      static_cast<std::int8_t>(holes_));
  }

 private:
  const Code secret_;
  const int holes_;
  const bool testButtonEachTurn_;
};

// The search cannot fail against a real secret; should it all the same, the run gives up on the
// text screen.
[[noreturn]] void Strategy2Failed() {
  CloseGraph();
  TextClear();
  TextWriteLine("Errore nella procedura Calcola !! ");
  TextReadLine();
  Halt(1);
}

}  // namespace

void BoardSearchHooks::AtSearchNode() {
  EndIfRightButtonDown();
}

void BoardSearchHooks::NoCodePossible() {
  ShowNotice("There is not a possible code !!");
  Sound(500);
  Delay(200);
  NoSound();
}

void ShowAndScoreGuess(std::int16_t left, Code guess, std::int8_t attempt, Code secret,
                       Answer& answer, std::int8_t holes) {
  MouseHide();
  const std::uint8_t row = RowOfAttempt(attempt);
  ShowGuess(left, guess, row);
  answer = ScoreGuess(guess, secret, holes);
  ShowAnswer(left, static_cast<std::uint8_t>(answer.blacks),
             static_cast<std::uint8_t>(answer.whites), row);
  MouseShow();
}

void SolveByStrategy1(std::int8_t holes, std::int8_t colours, Code secret, std::int8_t& tries) {
  const Code first = MakeSecret(holes, colours, RandomBelow);
  BoardRun run(secret, holes, true);
  tries = static_cast<std::int8_t>(PlayStrategy1(holes, colours, secret, first, &run));
}

void SolveByStrategy2(std::int8_t holes, std::int8_t colours, Code secret, std::int8_t& tries) {
  // The colour order is drawn first, then the random first guess.
  const ColourOrder order = MakeColourOrder(colours, RandomBelow);
  const Code first = MakeSecret(holes, colours, RandomBelow);
  BoardRun run(secret, holes, false);
  const std::optional<int> played = PlayStrategy2(holes, colours, secret, first, order, &run);
  if (!played) Strategy2Failed();
  tries = static_cast<std::int8_t>(*played);
}
