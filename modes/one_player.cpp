// The one-player game.
#include "modes/one_player.h"

#include "engine/code.h"
#include "mouse/mouse.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "screens/board.h"
#include "screens/entry.h"
#include "screens/messages.h"

namespace {

// Two rounds of the twelve board rows; the limit must fit the int8_t that counts the tries.
constexpr std::int8_t MaxTries = 24;

}  // namespace

Answer PlayOneGame(const Session& session, const Board& board, std::int8_t& tries) {
  const int holes = board.holes;
  const Code secret = MakeSecret(holes, board.colours, RandomBelow);
  tries = 0;
  ResetSecretRow(board);
  bool quit = false;
  Answer answer;
  // The body runs at least once, so the answer returned comes from a scored guess and tries ends
  // between 1 and 24.
  do {
    ++tries;
    const std::uint8_t row = RowOfAttempt(tries);
    if (tries > GuessRows) ClearBoardRow(board, row);
    Code guess;
    EnterCode(session, board, guess, row);
    answer = ScoreGuess(guess, secret, holes);
    ShowAnswer(session, board, static_cast<std::uint8_t>(answer.blacks),
               static_cast<std::uint8_t>(answer.whites), row);
    // A single poll, right after the answer: the user ends the game by holding the button there.
    if (answer.blacks != holes && tries < MaxTries) {
      quit = TitleButtonHit(session, board);
    }
  } while (answer.blacks != holes && tries != MaxTries && !quit);
  DrawSecretRow(session, board, secret, SecretRowShows::Pegs);
  return answer;
}

void OnePlayerGame(const Session& session, const Board& board) {
  ShowPrompt("Enter your guess ( hit right key to exit to dos )");
  std::int8_t tries = 0;
  const Answer last = PlayOneGame(session, board, tries);
  PlayJingle(session.speedFactor);
  // The last answer alone picks the notice, so a game ended by the title button gets the same one
  // as a game out of tries.
  if (last.blacks == board.holes) {
    ShowFoundIn(tries);
  } else {
    ShowNotice("This level is too hard for you");
  }
}

void PlayJingle(std::int16_t speed) {
  ShowPrompt("Wait the Jingle...");
  UseHourglassCursor();
  MouseShow();
  // Whole division: a speed of 8 gives 2 ms for each of the 502 steps, about a second in all, and
  // a speed of 3 gives 0.
  const int step = speed / 4;
  for (int f = 700; f >= 500; --f) {
    Sound(f);
    Delay(step);
  }
  for (int f = 500; f <= 800; ++f) {
    Sound(f);
    Delay(step);
  }
  NoSound();
  // Shows and hides are counted, so this hide must match the show above.
  MouseHide();
}

void JingleFoundIn(std::int8_t tries, std::int16_t speed) {
  PlayJingle(speed);
  ShowFoundIn(tries);
}
