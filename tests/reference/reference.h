// The scoring and the strategies written out step by step, the plain way: a heap node for every
// candidate, the scoring with its markers, every prefix of the search scored in full against
// every earlier guess. The yardstick the engine is checked and measured against.
#pragma once

#include <vector>

#include "engine/code.h"

namespace reference {

// Marks counted pegs 11 in the first code and 12 in the second, black pass then white pass.
Answer ScoreGuess(Code first, Code second, int holes);

struct CandidateNode {
  Code code;
  CandidateNode* next = nullptr;
};

CandidateNode* BuildCandidates(int holes, int colours);
void FilterCandidates(CandidateNode*& head, Code guess, Answer answer, int holes);
void FreeCandidates(CandidateNode* head);

// The guesses of a strategy-1 game from `first`, the final all-black one included.
std::vector<Code> PlayStrategy1(int holes, int colours, Code secret, Code first);

// The search, counting its nodes (one for every colour tried at every position visited).
bool FindConsistentCode(int attempt, const ColourOrder& order, GuessTable& table,
                        const AnswerLog& log, int holes, int colours, long* nodes = nullptr);

// The guesses of a strategy-2 game from `first` and `order`; empty if the search fails.
std::vector<Code> PlayStrategy2(int holes, int colours, Code secret, Code first, ColourOrder order);

}  // namespace reference
