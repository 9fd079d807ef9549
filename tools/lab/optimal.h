// The least total number of guesses over every secret of a size, found and proven by a search of
// the whole game tree: the strategy that no other beats on average.
#pragma once

#include <cstdint>
#include <functional>

#include "strategy_tree.h"

// The sizes the search takes: every code is listed and the answers of pairs are looked up.
constexpr std::int64_t MaxOptimalCodes = 19683;

struct OptimalSettings {
  int holes = 4;
  int colours = 6;
  // The most guesses any game may take; 0 for no limit.
  int worst = 0;
  int jobs = 1;
  // Guesses that the symmetries of the game make equivalent are tried once; off only to check
  // that it changes nothing.
  bool symmetry = true;
  // A total that some strategy within `worst` reaches, or -1: the search looks below it only.
  std::int64_t upperBound = -1;
  // Called from any of the searching threads, now and then, with the share of the work done so
  // far: the pieces of the first level's classes settled of all of them.
  std::function<void(std::int64_t done, std::int64_t total)> progress;
  // The part of the first level's work this search does, for work shared among processes: the
  // first guesses to try are dealt out in turn, `share` of every `shares`. With more than one
  // share the result is the best of this share's first guesses, for the caller to combine.
  int share = 0;
  int shares = 1;
};

struct OptimalResult {
  // False when no strategy finds every secret within `worst` guesses (or, with an upper bound,
  // none reaches it).
  bool found = false;
  std::int64_t total = 0;
  // The searches of a set of secrets that were not settled at once by a bound or the memory.
  std::int64_t nodes = 0;
  // The strategy: at each node, of the codes that reach the least total there, one still
  // possible if any, and of those the lowest in the natural order.
  StrategyTree tree;
  // With shares: the lowest bound proven for this share's first guesses when none was found.
  std::int64_t bound = 0;
};

// Searches with settings.jobs threads; the result does not depend on their number.
OptimalResult FindOptimal(const OptimalSettings& settings);
