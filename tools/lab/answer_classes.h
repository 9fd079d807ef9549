// The answers of one guess against many secrets at once, sixteen secrets to a block of byte
// lanes, and the number of secrets that earn each answer, counted without a branch.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/code.h"
#include "engine/pruned_search.h"

// An answer as one number, blacks * (holes + 1) + whites; every answer is below this.
constexpr int AnswerNumbers = (MaxHoles + 1) * (MaxHoles + 1);

constexpr int AnswerNumber(int blacks, int whites, int holes) {
  return blacks * (holes + 1) + whites;
}

// The answer numbers that can occur at a size, lowest first: every blacks and whites that add up
// to at most the holes, but holes - 1 blacks with 1 white.
std::vector<int> OccurringAnswers(int holes);

// Secrets laid out for the lanes: block by block of sixteen secrets, in each block a row of
// sixteen bytes for each hole (the secrets' colours there) and then one for each colour (how
// often each secret holds it). The lanes past the last secret hold colour 0 and no colour at all,
// so they earn 0 blacks and 0 whites from any guess.
class SecretLanes {
 public:
  // The secrets codes[i] for each i of `which`, in that order.
  SecretLanes(int holes, int colours, const std::vector<Code>& codes,
              const std::vector<int>& which);

  int Holes() const { return holes_; }
  int Secrets() const { return secrets_; }
  int Blocks() const { return blocks_; }
  // The first byte of a block; rows of sixteen bytes, holes first, then colours 1, 2, ...
  const std::int8_t* Block(int block) const { return &bytes_[std::size_t{16} * rows_ * block]; }
  int ColourRow(int colour) const { return holes_ + colour - 1; }

 private:
  int holes_;
  int rows_;
  int secrets_;
  int blocks_;
  std::vector<std::int8_t> bytes_;
};

// Counts the secrets of some lanes by the answer that a guess earns against each. One counter
// serves one thread; it keeps the tables it counts in.
class AnswerCounter {
 public:
  AnswerCounter(LaneKind kind, int holes);

  // The number of the secrets of `lanes` that earn each answer number from `guess`; valid until
  // the next call. Only the numbers of OccurringAnswers(holes) are counted (the others stay 0).
  const std::array<std::uint32_t, AnswerNumbers>& Count(const Code& guess,
                                                        const SecretLanes& lanes);

 private:
  LaneKind kind_;
  int holes_;
  std::vector<int> occurring_;
  // On many secrets, lane k counts into table k % 4: an answer that many secrets in a row earn
  // then waits less for its count's last increment.
  std::array<std::array<std::uint32_t, AnswerNumbers>, 4> tables_{};
  std::array<std::uint32_t, AnswerNumbers> counts_{};
};
