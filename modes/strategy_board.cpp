// The strategy runs on the board: the engine's strategies with the board's work at every turn.
#include "modes/strategy_board.h"

#include "engine/impossible_state.h"
#include "engine/strategy1.h"
#include "engine/strategy2.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "screens/board.h"
#include "screens/entry.h"
#include "screens/messages.h"

namespace {

// The user's way out while the computer plays: no message, the program simply ends.
void EndIfRightButtonDown() {
  if (!ButtonUpNow(RightButtonMask)) {
    CloseGraph();
    Halt(1);
  }
}

// Each turn of a run: the row emptied when it is used again, then the guess and the answer the
// strategy scored it with.
// Strategy 1 also gives the user the way out at the start of every turn; strategy 2 gives it at
// every node of its search instead.
class BoardRun : public BoardSearchHooks {
 public:
  BoardRun(const Session& session, const Board& board, bool testButtonEachTurn)
      : session_(session), board_(board), testButtonEachTurn_(testButtonEachTurn) {}

  void Turn(int attempt, const Code& guess, Answer answer) override {
    if (testButtonEachTurn_) EndIfRightButtonDown();
    if (attempt > GuessRows) ClearBoardRow(board_, RowOfAttempt(attempt));
    ShowAndScoreGuess(session_, board_, guess, static_cast<std::int8_t>(attempt), answer);
  }

 private:
  const Session& session_;
  const Board board_;
  const bool testButtonEachTurn_;
};

// The search cannot fail against a real secret; should it all the same (the engine reports an
// ImpossibleState), the run on the board gives up on the text screen with its own message.
[[noreturn]] void Strategy2Failed() {
  CloseGraph();
  TextClear();
  TextWriteLine("Errore nella procedura Calcola !! ");
  TextReadLine();
  Halt(1);
}

}  // namespace

BoardSearchHooks::BoardSearchHooks() {
  // The search reads the host's word at every node, one load, and calls AtSearchNode only when
  // it has news of the right button.
  nodeWord = &ThePollWord();
  nodeMask = NewsOf(RightButtonMask);
}

void BoardSearchHooks::AtSearchNode() {
  if (!ButtonUpNow(RightButtonMask)) EndFromWork(1);
}

void BoardSearchHooks::QuietNodes(std::uint64_t nodes) {
  QuietLooks(nodes);
}

void BoardSearchHooks::Turn(int attempt, const Code& guess, Answer answer) {
  (void)attempt;
  (void)guess;
  (void)answer;
  BetweenSteps();
}

void BoardSearchHooks::NoCodePossible() {
  ShowNotice("There is not a possible code !!");
  Sound(500);
  Delay(200);
  NoSound();
}

void ShowAndScoreGuess(const Session& session, const Board& board, Code guess, std::int8_t attempt,
                       Answer answer) {
  MouseHide();
  const std::uint8_t row = RowOfAttempt(attempt);
  ShowGuess(session, board, guess, row);
  ShowAnswer(session, board, static_cast<std::uint8_t>(answer.blacks),
             static_cast<std::uint8_t>(answer.whites), row);
  MouseShow();
}

void SolveByStrategy1(const Session& session, const Board& board, Code secret, std::int8_t& tries) {
  const int holes = board.holes;
  const int colours = board.colours;
  const Code first = MakeSecret(holes, colours, RandomBelow);
  BoardRun run(session, board, true);
  const RightButtonEnds rightButtonEnds;
  tries = static_cast<std::int8_t>(PlayStrategy1(holes, colours, secret, first, &run));
}

void SolveByStrategy2(const Session& session, const Board& board, Code secret, std::int8_t& tries) {
  const int holes = board.holes;
  const int colours = board.colours;
  // The colour order is drawn first, then the random first guess.
  const ColourOrder order = MakeColourOrder(colours, RandomBelow);
  const Code first = MakeSecret(holes, colours, RandomBelow);
  BoardRun run(session, board, false);
  const RightButtonEnds rightButtonEnds;
  try {
    tries = static_cast<std::int8_t>(PlayStrategy2(holes, colours, secret, first, order, &run));
  } catch (const ImpossibleStateError&) {
    Strategy2Failed();
  }
}
