// Strategy 2: the consistent-code search, the reordering of the colours and the silent run.
#include "strategy2.h"

#include <array>
#include <cstring>
#include <vector>

#include "impossible_state.h"
#include "pruned_search.h"

namespace {

// The sizes with more codes than this take the pruned search: on the smaller ones its tables
// cost more to set up than its cuts save (measured on every size, one core).
constexpr std::int64_t LightSearchCodes = 2000;

// The search goes down the positions of the code, trying the colours of the order at each.
// For every earlier attempt it carries the blacks and the total of pins that the prefix earns
// against that attempt's guess, and updates both as one peg is added, instead of scoring the
// whole prefix again at every node. The open positions earn nothing, so a prefix with colour c
// added at position pos gains a black when the earlier guess holds c there, and a pin when the
// prefix holds fewer pegs of c than the earlier guess does.
template <bool WithHooks>
class Search {
 public:
  Search(int attempt, const ColourOrder& order, const GuessTable& table, const AnswerLog& log,
         int holes, int colours, StrategyHooks* hooks)
      : holes_(holes),
        colours_(colours),
        earlier_(attempt - 1),
        order_(order),
        hooks_(hooks),
        watch_(hooks) {
    // The tables of a search of up to InPlaceEarlier earlier attempts are the search's own;
    // only a longer run than any game of these sizes goes to the heap for them.
    const std::size_t bytes = static_cast<std::size_t>(BytesPerEarlier) * earlier_;
    std::int8_t* at = inPlace_.data();
    if (earlier_ > InPlaceEarlier) {
      more_.resize(bytes);
      at = more_.data();
    }
    const auto take = [&](int rows) {
      std::int8_t* block = at;
      at += rows * earlier_;
      return block;
    };
    guessPeg_ = take(MaxHoles + 1);
    guessCount_ = take(MaxColours + 1);
    blacks_ = take(1);
    whites_ = take(1);
    pins_ = take(1);
    prefixBlacks_ = take(MaxHoles + 1);
    prefixPins_ = take(MaxHoles + 1);
    // Only the counts are summed into; the empty prefix earns nothing. Every other entry read
    // is written first.
    std::memset(guessCount_, 0, static_cast<std::size_t>(MaxColours + 1) * earlier_);
    std::memset(prefixBlacks_, 0, static_cast<std::size_t>(earlier_));
    std::memset(prefixPins_, 0, static_cast<std::size_t>(earlier_));
    for (int k = 0; k < earlier_; ++k) {
      const Code& guess = table[k + 1];
      for (int pos = 1; pos <= holes; ++pos) {
        guessPeg_[pos * earlier_ + k] = guess[pos];
        ++guessCount_[guess[pos] * earlier_ + k];
      }
      blacks_[k] = log[k + 1].blacks;
      whites_[k] = log[k + 1].whites;
      pins_[k] = static_cast<std::int8_t>(log[k + 1].blacks + log[k + 1].whites);
    }
  }
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;

  bool Run() {
    const bool found = Extend(1);
    if constexpr (WithHooks) quiet_.Give(hooks_);
    return found;
  }
  const Code& Result() const { return code_; }

 private:
  // The tables below, in bytes for each earlier attempt.
  static constexpr int BytesPerEarlier = 3 * (MaxHoles + 1) + (MaxColours + 1) + 3;
  static constexpr int InPlaceEarlier = 32;

  bool Extend(int pos) {
    // A copy in registers: the tables' byte stores may alias the search's own members.
    const NodeWatch watch = watch_;
    for (int i = 1; i <= colours_; ++i) {
      if constexpr (WithHooks) {
        quiet_.Look(watch, hooks_);
      }
      const int colour = order_[i];
      if (!Plausible(colour, pos)) continue;
      code_[pos] = static_cast<std::int8_t>(colour);
      if (pos == holes_) return true;
      ++prefixCount_[colour];
      if (Extend(pos + 1)) return true;
      --prefixCount_[colour];
    }
    return false;
  }

  // Whether some completion of the prefix with `colour` at `pos` could still earn every logged
  // answer; records the prefix's blacks and pins at this depth for the level below.
  bool Plausible(int colour, int pos) {
    const std::int8_t* peg = guessPeg_ + pos * earlier_;
    const std::int8_t* count = guessCount_ + colour * earlier_;
    const std::int8_t* lastBlacks = prefixBlacks_ + (pos - 1) * earlier_;
    const std::int8_t* lastPins = prefixPins_ + (pos - 1) * earlier_;
    std::int8_t* newBlacks = prefixBlacks_ + pos * earlier_;
    std::int8_t* newPins = prefixPins_ + pos * earlier_;
    const int open = holes_ - pos;
    const int held = prefixCount_[colour];
    for (int k = 0; k < earlier_; ++k) {
      const int b = lastBlacks[k] + (peg[k] == colour);
      const int t = lastPins[k] + (held < count[k]);
      if (open == 0) {
        if (b != blacks_[k] || t != pins_[k]) return false;
      } else {
        // Blacks and the total can only grow as pegs are added; each open peg adds at most one
        // pin, and turns at most one white into a black.
        if (b > blacks_[k] || t > pins_[k] || t - b > whites_[k] + open || pins_[k] > t + open) {
          return false;
        }
      }
      newBlacks[k] = static_cast<std::int8_t>(b);
      newPins[k] = static_cast<std::int8_t>(t);
    }
    return true;
  }

  const int holes_;
  const int colours_;
  const int earlier_;
  const ColourOrder& order_;
  StrategyHooks* const hooks_;
  const NodeWatch watch_;
  QuietNodeCount quiet_;
  std::array<std::int8_t, BytesPerEarlier * InPlaceEarlier> inPlace_;
  std::vector<std::int8_t> more_;
  // By position (or colour), then by earlier attempt, so that one node reads adjacent entries.
  std::int8_t* guessPeg_;
  std::int8_t* guessCount_;
  std::int8_t* blacks_;
  std::int8_t* whites_;
  std::int8_t* pins_;
  // By depth 0 to holes, then by earlier attempt; depth 0 is the empty prefix.
  std::int8_t* prefixBlacks_;
  std::int8_t* prefixPins_;
  std::array<int, MaxColours + 1> prefixCount_{};
  Code code_;
};

template <bool WithHooks>
bool RunSearch(int attempt, const ColourOrder& order, GuessTable& table, const AnswerLog& log,
               int holes, int colours, StrategyHooks* hooks) {
  Search<WithHooks> search(attempt, order, table, log, holes, colours, hooks);
  const bool found = search.Run();
  table.At(attempt) = search.Result();
  return found;
}

}  // namespace

std::vector<SearchPath> RunnableSearchPaths() {
  std::vector<SearchPath> paths = {SearchPath::Light, SearchPath::PrunedPlain};
  if (LanesRun(LaneKind::Sse2)) paths.push_back(SearchPath::PrunedSse2);
  return paths;
}

SearchPath ChosenSearchPath(int holes, int colours, int earlier) {
  // On the small sizes the pruned search's tables cost more to set up than its cuts save.
  if (CodeCount(holes, colours) <= LightSearchCodes || earlier > MaxPrunedEarlier) {
    return SearchPath::Light;
  }
  return LanesRun(LaneKind::Sse2) ? SearchPath::PrunedSse2 : SearchPath::PrunedPlain;
}

bool FindConsistentCodeBy(SearchPath path, int attempt, const ColourOrder& order, GuessTable& table,
                          const AnswerLog& log, int holes, int colours, StrategyHooks* hooks) {
  bool found = false;
  if (path == SearchPath::Light) {
    found = hooks ? RunSearch<true>(attempt, order, table, log, holes, colours, hooks)
                  : RunSearch<false>(attempt, order, table, log, holes, colours, hooks);
  } else {
    Code result;
    found = PrunedSearch(path == SearchPath::PrunedSse2 ? LaneKind::Sse2 : LaneKind::Plain,
                         attempt - 1, order, table, log, holes, colours, hooks, result);
    table.At(attempt) = result;
  }
  if (!found && hooks) hooks->NoCodePossible();
  return found;
}

bool FindConsistentCode(int attempt, const ColourOrder& order, GuessTable& table,
                        const AnswerLog& log, int holes, int colours, StrategyHooks* hooks) {
  return FindConsistentCodeBy(ChosenSearchPath(holes, colours, attempt - 1), attempt, order, table,
                              log, holes, colours, hooks);
}

void ReorderColours(ColourOrder& order, const Code& guess, ReorderMode mode, int holes,
                    int colours) {
  int p = 0;
  int m = 0;
  const auto colourInGuess = [&](int place) {
    for (int i = 1; i <= holes; ++i) {
      if (guess[i] == order[place]) return true;
    }
    return false;
  };
  const auto moveColourToBack = [&](int place) {
    const std::int8_t moved = order[place];
    for (int i = place; i < colours; ++i) order[i] = order[i + 1];
    order[colours] = moved;
    ++m;
  };
  while (p < colours - m) {
    ++p;
    if (mode == GuessColoursFirst) {
      do {
        if (!colourInGuess(p)) moveColourToBack(p);
      } while (!colourInGuess(p) && p + m <= holes);
    } else {
      bool inGuess;
      do {
        inGuess = colourInGuess(p);
        if (inGuess) moveColourToBack(p);
      } while (inGuess && p + m <= holes);
    }
  }
}

ReorderMode ReorderModeFor(Answer answer, int holes) {
  return answer.blacks + answer.whites > holes / 2 ? GuessColoursFirst : GuessColoursLast;
}

int PlayStrategy2(int holes, int colours, const Code& secret, const Code& first, ColourOrder order,
                  StrategyHooks* hooks) {
  GuessTable table;
  AnswerLog log;
  table.At(1) = first;
  int tries = 1;
  for (;;) {
    const Answer answer = ScoreGuess(table[tries], secret, holes);
    log.At(tries) = answer;
    if (hooks) hooks->Turn(tries, table[tries], answer);
    if (answer.blacks == holes) return tries;
    ReorderColours(order, table[tries], ReorderModeFor(answer, holes), holes, colours);
    ++tries;
    // Every answer was computed against the secret, which therefore always agrees with the log.
    if (!FindConsistentCode(tries, order, table, log, holes, colours, hooks)) {
      ImpossibleState("strategy 2 found no code that agrees with its own answers");
    }
  }
}

int RunStrategy2(int holes, int colours, const Code& secret, const RandomDraw& random,
                 StrategyHooks* hooks) {
  const ColourOrder order = MakeColourOrder(colours, random);
  Code first;
  for (int i = 1; i <= holes; ++i) first[i] = 1;
  return PlayStrategy2(holes, colours, secret, first, order, hooks);
}
