// The computer breaking the user's code.
#include "modes/computer_plays.h"

#include "engine/code.h"
#include "modes/one_player.h"
#include "modes/strategy_board.h"
#include "mouse/mouse.h"
#include "screens/board.h"
#include "screens/entry.h"
#include "screens/game_state.h"
#include "screens/messages.h"

void ComputerPlays(std::int16_t boardLeft, std::uint8_t strategy, std::int8_t holes,
                   std::int8_t colours) {
  Code secret;
  DrawSecretRow(boardLeft, secret, 'n');
  ShowPrompt("Enter secret code");
  // The secret's pegs stay in view in the secret row for the rest of the mode.
  EnterCode(boardLeft, secret, 0);
  ShowPrompt("Wait please...");
  UseHourglassCursor();
  MouseShow();
  std::int8_t tries = 0;
  if (strategy == 1) {
    SolveByStrategy1(holes, colours, secret, tries);
  } else {
    SolveByStrategy2(holes, colours, secret, tries);
  }
  MouseHide();
  JingleFoundIn(tries, SpeedFactor);
}
