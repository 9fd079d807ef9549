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
  // The nodes at which the word did not ask, counted by the search and given before its next
  // AtSearchNode and at its end: a host whose time passes with every look at the button (the
  // headless runner) lets it pass for them.
  virtual void QuietNodes(std::uint64_t nodes) { (void)nodes; }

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

// The nodes a search passed without calling its hooks, kept for the hooks' QuietNodes.
class QuietNodeCount {
 public:
  // The search's look at a node: AtSearchNode where the watch asks (the quiet nodes before it
  // given first), else one more quiet node.
  void Look(const NodeWatch& watch, StrategyHooks* hooks) {
    if (!watch.Asks()) {
      ++nodes_;
      return;
    }
    Give(hooks);
    hooks->AtSearchNode();
  }
  // At the search's end.
  void Give(StrategyHooks* hooks) {
    if (nodes_ == 0) return;
    hooks->QuietNodes(nodes_);
    nodes_ = 0;
  }

 private:
  std::uint64_t nodes_ = 0;
};
