// The computer breaking the user's code.
#include "modes/computer_plays.h"

#include "engine/code.h"
#include "modes/one_player.h"
#include "modes/strategy_board.h"
#include "mouse/mouse.h"
#include "screens/board.h"
#include "screens/entry.h"
#include "screens/messages.h"

void ComputerPlays(const Session& session, const Board& board, std::uint8_t strategy) {
  Code secret;
  DrawSecretRow(session, board, secret, SecretRowShows::EmptyHoles);
  ShowPrompt("Enter secret code");
  // The secret's pegs stay in view in the secret row for the rest of the mode.
  EnterCode(session, board, secret, 0);
  ShowPrompt("Wait please...");
  UseHourglassCursor();
  MouseShow();
  std::int8_t tries = 0;
  if (strategy == 1) {
    SolveByStrategy1(session, board, secret, tries);
  } else {
    SolveByStrategy2(session, board, secret, tries);
  }
  MouseHide();
  JingleFoundIn(tries, session.speedFactor);
}
