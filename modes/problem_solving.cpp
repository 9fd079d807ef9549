// Problem solving: the user copies the guesses and answers of a game played elsewhere, then the
// computer proposes codes that agree with every answer until one scores all black or none is left.
#include "modes/problem_solving.h"

#include "engine/code.h"
#include "engine/strategy2.h"
#include "modes/one_player.h"
#include "modes/strategy_board.h"
#include "mouse/mouse.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "screens/board.h"
#include "screens/entry.h"
#include "screens/messages.h"

namespace {

using u8 = std::uint8_t;

constexpr int MaxUserAttempts = 12;

// One run of the mode. The tables grow with the run, and the rows of the board are reused in
// turn, each emptied before it is used again, so the run has no bound on its attempts: the
// computer goes on while some code agrees with the answers and none has been answered all black.
struct Run {
  Run(const Session& sessionOfGame, const Board& boardOfGame)
      : session(sessionOfGame), board(boardOfGame) {}

  const Session& session;
  const Board board;
  GuessTable table;
  AnswerLog log;
  ColourOrder order;
  int attempts = 0;
  bool found = true;

  // The board row of an attempt: the twelve rows in turn.
  static u8 RowOf(int attempt) { return RowOfAttempt(attempt); }

  // The answer of the current attempt, entered by the user in its row.
  void EnterAnswerOfAttempt(u8 row) {
    u8 blacks = 0;
    u8 whites = 0;
    EnterAnswer(session, board, blacks, whites, row);
    log.At(attempts) = Answer{static_cast<std::int8_t>(blacks), static_cast<std::int8_t>(whites)};
  }

  // One of the user's own guesses with the answer it got; returns with the left button down
  // from the click that asks for the next guess or ends the user's part.
  void EnterUserAttempt() {
    ++attempts;
    const u8 row = RowOf(attempts);
    ShowPrompt("Enter a guess-code");
    EnterCode(session, board, table.At(attempts), row);
    EnterAnswerOfAttempt(row);
    // The button may still be held from the title-button hit that ended the answer.
    while (PressHeld(LeftButtonMask)) {
    }
    if (attempts == MaxUserAttempts) {
      ShowPrompt("Hit left key of mouse");
      ClearBoardRow(board, 1);
    } else {
      ShowPrompt("Enter another guess-code or hit Vorlen Kesh to end");
    }
    MouseShow();
    while (ButtonUp(LeftButtonMask)) {
    }
    MouseHide();
  }

  // One proposal of the computer's with the user's answer to it; `found` tells whether there
  // was a code to propose.
  void ProposeAttempt() {
    ++attempts;
    const u8 row = RowOf(attempts);
    ShowPrompt("Wait please...");
    UseHourglassCursor();
    MouseShow();
    // Held, the right button ends the program at any node; no code possible is told on the
    // notice line with its tone.
    BoardSearchHooks hooks;
    {
      const RightButtonEnds rightButtonEnds;
      found = FindConsistentCode(attempts, order, table, log, board.holes, board.colours, &hooks);
    }
    MouseHide();
    if (!found) return;
    ShowGuess(session, board, table[attempts], row);
    EnterAnswerOfAttempt(row);
    // From the twelfth attempt on, the row the next attempt will use still holds an old one.
    if (attempts >= GuessRows) ClearBoardRow(board, RowOf(attempts + 1));
  }
};

}  // namespace

void ProblemSolving(const Session& session, const Board& board) {
  Run run(session, board);
  ResetSecretRow(board);
  run.order = MakeColourOrder(board.colours, RandomBelow);

  bool ended = false;
  do {
    run.EnterUserAttempt();
    // The left button is down from the click the attempt waited for: one poll decides.
    ended = TitleButtonHit(session, board);
  } while (!ended && run.attempts != MaxUserAttempts);
  ShowPrompt("");

  do {
    run.ProposeAttempt();
  } while (run.found && run.log[run.attempts].blacks != board.holes);

  if (run.found) {
    DrawSecretRow(session, board, run.table[run.attempts], SecretRowShows::Pegs);
    JingleFoundIn(static_cast<std::int8_t>(run.attempts), session.speedFactor);
  }
}
