// The two solving strategies played where the user can watch them: each guess flies into its
// board row and its answer pins after it.
#pragma once

#include <cstdint>

#include "engine/code.h"
#include "engine/strategy.h"
#include "screens/board.h"
#include "screens/session.h"

// Shows the guess in the board row of the attempt (rows reused from the 13th attempt on), then
// its score: the pins of the answer the strategy scored it with (ScoreGuess against the secret,
// once, in the engine's run). Leaves the cursor shown.
void ShowAndScoreGuess(const Session& session, const Board& board, Code guess, std::int8_t attempt,
                       Answer answer);

// Strategy 1 on the board from a random first guess until the secret is found;
// `tries` counts the guesses, the final all-black one included. The right button, down at the
// start of a turn, closes graphics and ends the program with exit code 1.
void SolveByStrategy1(const Session& session, const Board& board, Code secret, std::int8_t& tries);

// Strategy 2 on the board from a random colour order and a random first guess until
// the secret is found. The right button, down at any node of the search, ends the program with
// exit code 1.
void SolveByStrategy2(const Session& session, const Board& board, Code secret, std::int8_t& tries);

// What the consistent-code search does on the game's screen: at every node the right button,
// when down, closes graphics and ends the program with exit code 1 (a test of one load, the
// host's poll word, while nothing happens); when no code agrees with the answers, the notice "There
// is not a possible code !!" and a 500 Hz tone of 200 ms; between two guesses, the host's turn
// (BetweenSteps), so that the search's inner loop never gives the host one.
class BoardSearchHooks : public StrategyHooks {
 public:
  BoardSearchHooks();
  void AtSearchNode() override;
  void QuietNodes(std::uint64_t nodes) override;
  void NoCodePossible() override;
  void Turn(int attempt, const Code& guess, Answer answer) override;
};
