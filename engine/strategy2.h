// Strategy 2: the depth-first search for a code that agrees with every answer so far.
#pragma once

#include <vector>

#include "code.h"
#include "strategy.h"

enum ReorderMode { GuessColoursFirst, GuessColoursLast };

// Builds in entry `attempt` of `table` the first code that scores, against each guess of
// attempts 1 to attempt - 1, exactly the answer logged for it; "first" takes position 1 as the
// most significant and ranks the colours as in `order`. Returns whether there is one; when
// there is none, hooks->NoCodePossible runs and the entry holds no meaningful code.
// hooks->AtSearchNode runs at every node of the search (with a node word, where the word asks).
bool FindConsistentCode(int attempt, const ColourOrder& order, GuessTable& table,
                        const AnswerLog& log, int holes, int colours,
                        StrategyHooks* hooks = nullptr);

// The ways the search can go. All of them find the same code; they differ in speed. Light is
// the search of the small sizes; the pruned search cuts more of the tree and checks every
// earlier guess at once, in plain byte arrays or in SSE2 registers.
enum class SearchPath { Light, PrunedPlain, PrunedSse2 };

// The paths that this build and this processor can run, Light first.
std::vector<SearchPath> RunnableSearchPaths();

// The path FindConsistentCode takes for a size and a number of earlier attempts.
SearchPath ChosenSearchPath(int holes, int colours, int earlier);

// FindConsistentCode along the given path, which must be runnable. With the pruned search,
// hooks->AtSearchNode runs for every colour considered at every position the search visits,
// which is at most as often as in the light search.
bool FindConsistentCodeBy(SearchPath path, int attempt, const ColourOrder& order, GuessTable& table,
                          const AnswerLog& log, int holes, int colours,
                          StrategyHooks* hooks = nullptr);

// Moves colours of `order` to its back according to the guess: in GuessColoursFirst the colours
// the guess does not use, in GuessColoursLast those it uses. The repetitions at each place stop
// once the place plus the colours moved exceeds `holes`, so with fewer holes than colours not
// every colour is looked at.
void ReorderColours(ColourOrder& order, const Code& guess, ReorderMode mode, int holes,
                    int colours);

// The reordering after an answer: the guess's colours first when the answer has more pins than
// half the holes (integer division), otherwise last.
ReorderMode ReorderModeFor(Answer answer, int holes);

// Plays strategy 2 from the first guess `first` and the colour order `order` until the secret
// is found; returns the tries, the final all-black guess included. Each answer is handed to
// hooks->Turn. Answers computed against a real secret always leave the secret itself possible:
// should the search ever find no code all the same, that is an ImpossibleState.
int PlayStrategy2(int holes, int colours, const Code& secret, const Code& first, ColourOrder order,
                  StrategyHooks* hooks = nullptr);

// The silent run: a random colour order, colour 1 in every hole as the first guess, then
// PlayStrategy2.
int RunStrategy2(int holes, int colours, const Code& secret, const RandomDraw& random,
                 StrategyHooks* hooks = nullptr);
