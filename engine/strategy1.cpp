// Strategy 1: the candidate list, its filtering and the silent run.
#include "strategy1.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Appends every completion of a packed prefix of depth - 1 positions, greatest first: position
// `holes` turns fastest.
void Extend(int depth, PackedCode prefix, int colours, int holes, PackedCode*& next) {
  for (int colour = colours; colour >= 1; --colour) {
    PackedCode code = prefix;
    code.pegs |= static_cast<std::uint64_t>(colour) << (4 * (depth - 1));
    code.counts += std::uint64_t{1} << (6 * (colour - 1));
    if (depth < holes) {
      Extend(depth + 1, code, colours, holes, next);
    } else {
      *next++ = code;
    }
  }
}

}  // namespace

CandidateList BuildCandidates(int colours, int holes) {
  CandidateList list;
  list.holes = holes;
  list.codes.resize(static_cast<std::size_t>(CodeCount(holes, colours)));
  PackedCode* next = list.codes.data();
  Extend(1, PackedCode{}, colours, holes, next);
  return list;
}

void FilterCandidates(CandidateList& list, const Code& guess, Answer answer, int holes) {
  const PackedCode g = packed::Pack(guess, holes);
  const std::uint64_t holeBits = packed::HoleBits(holes);
  const int blacks = answer.blacks;
  const int pins = answer.blacks + answer.whites;
  std::erase_if(list.codes, [&](const PackedCode& candidate) {
    return packed::Blacks(g.pegs, candidate.pegs, holes, holeBits) != blacks ||
           packed::Pins(g.counts, candidate.counts) != pins;
  });
}

void FreeCandidates(CandidateList& list) {
  list.codes.clear();
  list.codes.shrink_to_fit();
}

int PlayStrategy1(int holes, int colours, const Code& secret, const Code& first,
                  StrategyHooks* hooks) {
  CandidateList list = BuildCandidates(colours, holes);
  Code guess = first;
  int tries = 0;
  for (;;) {
    ++tries;
    LastAnswer = ScoreGuess(guess, secret, holes);
    if (hooks) hooks->Turn(tries, guess, LastAnswer);
    if (LastAnswer.blacks == holes) break;
    FilterCandidates(list, guess, LastAnswer, holes);
    // The secret always agrees with answers computed against it, so the list keeps it.
    if (list.Empty()) throw std::logic_error("strategy 1 lost the secret from its list");
    guess = list.Head();
  }
  FreeCandidates(list);
  return tries;
}

int RunStrategy1(int holes, int colours, const Code& secret, const RandomDraw& random) {
  return PlayStrategy1(holes, colours, secret, MakeSecret(holes, colours, random));
}
