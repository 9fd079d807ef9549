// What a strategy run lets its caller see and do while it plays.
#pragma once

#include "code.h"

// The side effects a run leaves to its caller: the game tests the right mouse button at every
// node of the search and shows a notice when no code is possible; the lab prints each guess.
// Every method does nothing unless overridden. A hook may end the program instead of returning.
class StrategyHooks {
 public:
  virtual ~StrategyHooks() = default;

  // At every node of the consistent-code search, before the node's colour is tested.
  virtual void AtSearchNode() {}

  // When the consistent-code search finds that no code agrees with the answers.
  virtual void NoCodePossible() {}

  // After attempt `attempt` has been scored, before the strategy chooses its next guess.
  virtual void Turn(int attempt, const Code& guess, Answer answer) {
    (void)attempt;
    (void)guess;
    (void)answer;
  }
};
