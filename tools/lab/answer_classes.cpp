// The answers of a guess in byte lanes: blacks from the holes' rows, whites from the colours'.
#include "answer_classes.h"

#include <stdexcept>

#include "engine/lanes.h"

namespace {

// Secrets from which on the counts go to four tables instead of one.
constexpr int ManySecrets = 256;

// What the lanes need of a guess: its colour in each hole, and each colour it holds with how
// often.
using Tables4 = std::array<std::array<std::uint32_t, AnswerNumbers>, 4>;

struct LaneGuess {
  std::int8_t peg[MaxHoles];
  int colours = 0;
  std::int8_t colour[MaxHoles];
  std::int8_t times[MaxHoles];
};

LaneGuess Prepare(const Code& guess, int holes) {
  LaneGuess result;
  std::array<std::int8_t, MaxColours + 1> times{};
  for (int i = 1; i <= holes; ++i) {
    result.peg[i - 1] = guess[i];
    ++times[guess[i]];
  }
  for (int colour = 1; colour <= MaxColours; ++colour) {
    if (times[colour] == 0) continue;
    result.colour[result.colours] = static_cast<std::int8_t>(colour);
    result.times[result.colours] = times[colour];
    ++result.colours;
  }
  return result;
}

// x * N by doubling and adding, in lanes that have no multiplication.
template <int N, class L>
L Times(L x, L zero) {
  if constexpr (N == 0) {
    return zero;
  } else if constexpr (N % 2 == 1) {
    return Times<N - 1>(x, zero) + x;
  } else {
    const L half = Times<N / 2>(x, zero);
    return half + half;
  }
}

// Adds, for every secret of the lanes, one to tables[lane % Tables][its answer number].
//
// A hole where guess and secret agree is a black. The pins, blacks and whites together, are for
// each colour the smaller of its counts in the two codes: the guess's count t of a colour is
// known, so the smaller is the number of k from 0 to t - 1 that the secret's count exceeds, one
// comparison each, holes comparisons in all. The answer number, blacks * (holes + 1) + whites,
// is blacks * holes + pins.
template <class L, int Holes, int Tables>
void CountLanes(const LaneGuess& guess, const SecretLanes& lanes, Tables4& tables) {
  L pegs[Holes];
  L below[Holes];
  for (int i = 0; i < Holes; ++i) {
    pegs[i] = L::Fill(guess.peg[i]);
    below[i] = L::Fill(i);
  }
  const L zero = L::Fill(0);
  alignas(16) std::int8_t answers[16];
  for (int block = 0; block < lanes.Blocks(); ++block) {
    const std::int8_t* rows = lanes.Block(block);
    L blacks = zero;
    for (int i = 0; i < Holes; ++i) blacks = blacks - Equal(L::Load(rows + 16 * i), pegs[i]);
    L pins = zero;
    for (int c = 0; c < guess.colours; ++c) {
      const L held = L::Load(rows + 16 * lanes.ColourRow(guess.colour[c]));
      for (int k = 0; k < guess.times[c]; ++k) pins = pins - Greater(held, below[k]);
    }
    (Times<Holes>(blacks, zero) + pins).Store(answers);
    for (int lane = 0; lane < 16; ++lane) ++tables[lane % Tables][answers[lane]];
  }
}

template <class L, int Tables>
void CountLanesOf(int holes, const LaneGuess& guess, const SecretLanes& lanes, Tables4& tables) {
  switch (holes) {
    case 2:
      return CountLanes<L, 2, Tables>(guess, lanes, tables);
    case 3:
      return CountLanes<L, 3, Tables>(guess, lanes, tables);
    case 4:
      return CountLanes<L, 4, Tables>(guess, lanes, tables);
    case 5:
      return CountLanes<L, 5, Tables>(guess, lanes, tables);
    case 6:
      return CountLanes<L, 6, Tables>(guess, lanes, tables);
    case 7:
      return CountLanes<L, 7, Tables>(guess, lanes, tables);
    case 8:
      return CountLanes<L, 8, Tables>(guess, lanes, tables);
    case 9:
      return CountLanes<L, 9, Tables>(guess, lanes, tables);
    default:
      return CountLanes<L, 10, Tables>(guess, lanes, tables);
  }
}

template <class L>
void CountLanesIn(int holes, const LaneGuess& guess, const SecretLanes& lanes, Tables4& tables,
                  bool many) {
  if (many) {
    CountLanesOf<L, 4>(holes, guess, lanes, tables);
  } else {
    CountLanesOf<L, 1>(holes, guess, lanes, tables);
  }
}

}  // namespace

std::vector<int> OccurringAnswers(int holes) {
  std::vector<int> numbers;
  for (int blacks = 0; blacks <= holes; ++blacks) {
    for (int whites = 0; blacks + whites <= holes; ++whites) {
      if (blacks == holes - 1 && whites == 1) continue;
      numbers.push_back(AnswerNumber(blacks, whites, holes));
    }
  }
  return numbers;
}

SecretLanes::SecretLanes(int holes, int colours, const std::vector<Code>& codes,
                         const std::vector<int>& which)
    : holes_(holes),
      rows_(holes + colours),
      secrets_(static_cast<int>(which.size())),
      blocks_((secrets_ + 15) / 16),
      bytes_(std::size_t{16} * rows_ * blocks_, 0) {
  for (int s = 0; s < secrets_; ++s) {
    std::int8_t* rows = &bytes_[std::size_t{16} * rows_ * (s / 16)];
    const int lane = s % 16;
    const Code& code = codes[which[s]];
    for (int i = 1; i <= holes; ++i) {
      rows[16 * (i - 1) + lane] = code[i];
      ++rows[16 * ColourRow(code[i]) + lane];
    }
  }
}

AnswerCounter::AnswerCounter(LaneKind kind, int holes)
    : kind_(kind), holes_(holes), occurring_(OccurringAnswers(holes)) {
  if (!LanesRun(kind)) throw std::invalid_argument("these lanes do not run here");
}

const std::array<std::uint32_t, AnswerNumbers>& AnswerCounter::Count(const Code& guess,
                                                                     const SecretLanes& lanes) {
  const bool many = lanes.Secrets() >= ManySecrets;
  const int spread = many ? 3 : 0;
  const LaneGuess prepared = Prepare(guess, holes_);
#if VK_HAVE_SSE2_LANES
  if (kind_ == LaneKind::Sse2) {
    CountLanesIn<Sse2Lanes>(holes_, prepared, lanes, tables_, many);
  } else {
    CountLanesIn<PlainLanes>(holes_, prepared, lanes, tables_, many);
  }
#else
  CountLanesIn<PlainLanes>(holes_, prepared, lanes, tables_, many);
#endif
  // The tables are read and emptied for the next guess.
  for (const int number : occurring_) {
    std::uint32_t sum = 0;
    for (int table = 0; table <= spread; ++table) {
      sum += tables_[table][number];
      tables_[table][number] = 0;
    }
    counts_[number] = sum;
  }
  // The lanes past the last secret earned 0 blacks and 0 whites.
  counts_[0] -= static_cast<std::uint32_t>(16 * lanes.Blocks() - lanes.Secrets());
  return counts_;
}
