// What a strategy run lets its caller see and do while it plays.
#pragma once

#include <atomic>
#include <cstdint>

#include "code.h"

// The side effects a run leaves to its caller: the game tests the right mouse button at every
// node of the search and shows a notice when no code is possible; the lab prints each guess.
// Every method does nothing unless overridden. A hook may end the program instead of returning.
class StrategyHooks {
 public:
  virtual ~StrategyHooks() = default;

  // At every node of the consistent-code search, before the node's colour is tested; with a
  // node word, only at the nodes where the word asks for it.
  virtual void AtSearchNode() {}

  // A word the search reads at every node before it calls AtSearchNode, one load with no call
  // while nothing is new: AtSearchNode runs only when the word holds one of the bits of nodeMask.
  // Without a word, AtSearchNode runs at every node. (The game's word is the host's, where the
  // right button's news are kept.)
  const std::atomic<std::uint32_t>* nodeWord = nullptr;
  std::uint32_t nodeMask = 0;

  // When the consistent-code search finds that no code agrees with the answers.
  virtual void NoCodePossible() {}

  // After attempt `attempt` has been scored, before the strategy chooses its next guess.
  virtual void Turn(int attempt, const Code& guess, Answer answer) {
    (void)attempt;
    (void)guess;
    (void)answer;
  }
};

// The search's look at every node, made from its hooks once per search: the hooks' word, or,
// with none, one that always asks.
class NodeWatch {
 public:
  explicit NodeWatch(const StrategyHooks* hooks)
      : word_(hooks && hooks->nodeWord ? hooks->nodeWord : &Always),
        mask_(hooks && hooks->nodeWord ? hooks->nodeMask : 1) {}
  bool Asks() const { return (word_->load(std::memory_order_relaxed) & mask_) != 0; }

 private:
  static inline const std::atomic<std::uint32_t> Always{~0u};
  const std::atomic<std::uint32_t>* const word_;
  const std::uint32_t mask_;
};
