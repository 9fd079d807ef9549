// The consistent-code search with exact pruning, checking every earlier guess at once in byte
// lanes: the search for the larger sizes.
#pragma once

#include "code.h"
#include "strategy.h"

// The kinds of byte lanes the pruned search can work with.
enum class LaneKind { Plain, Sse2 };

// The pruned search keeps one lane for each earlier guess, in at most two blocks of sixteen.
constexpr int MaxPrunedEarlier = 32;

// Whether this build and this processor can run the pruned search on `kind`.
bool LanesRun(LaneKind kind);

// Finds the first code, positions 1 to holes, that scores against each of the guesses of
// attempts 1 to `earlier` of `table` exactly the answer of `log`; "first" in the order that
// takes position 1 as the most significant and ranks the colours as in `order`. Writes it to
// `result` and returns true, or returns false when there is none. hooks->AtSearchNode, when
// there are hooks, runs for every colour considered at every position the search visits.
// `earlier` is at most MaxPrunedEarlier and LanesRun(kind) holds.
bool PrunedSearch(LaneKind kind, int earlier, const ColourOrder& order, const GuessTable& table,
                  const AnswerLog& log, int holes, int colours, StrategyHooks* hooks, Code& result);
