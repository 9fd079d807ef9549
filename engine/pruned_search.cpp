// The pruned consistent-code search: exact bounds that cut every prefix no completion can save,
// and checks of all earlier guesses at once, without a branch for each.
#include "pruned_search.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "lanes.h"

namespace {

// N blocks of sixteen lanes, worked on as one.
template <class L, int N>
struct Wide {
  L block[N];

  static Wide Load(const std::int8_t* from) {
    Wide result;
    for (int i = 0; i < N; ++i) result.block[i] = L::Load(from + 16 * i);
    return result;
  }
  static Wide Fill(int value) {
    Wide result;
    for (int i = 0; i < N; ++i) result.block[i] = L::Fill(value);
    return result;
  }
  friend Wide operator+(Wide a, const Wide& b) {
    for (int i = 0; i < N; ++i) a.block[i] = a.block[i] + b.block[i];
    return a;
  }
  friend Wide operator-(Wide a, const Wide& b) {
    for (int i = 0; i < N; ++i) a.block[i] = a.block[i] - b.block[i];
    return a;
  }
  friend Wide operator|(Wide a, const Wide& b) {
    for (int i = 0; i < N; ++i) a.block[i] = a.block[i] | b.block[i];
    return a;
  }
  friend Wide Greater(Wide a, const Wide& b) {
    for (int i = 0; i < N; ++i) a.block[i] = Greater(a.block[i], b.block[i]);
    return a;
  }
  friend Wide Equal(Wide a, const Wide& b) {
    for (int i = 0; i < N; ++i) a.block[i] = Equal(a.block[i], b.block[i]);
    return a;
  }
  friend std::uint32_t Mask(const Wide& a) {
    std::uint32_t mask = 0;
    for (int i = 0; i < N; ++i) mask |= static_cast<std::uint32_t>(Mask(a.block[i])) << (16 * i);
    return mask;
  }
};

// The search goes down the positions, trying the colours of the order at each. Lane k stands for
// earlier guess k + 1 and carries the blacks and the total of pins that the prefix earns against
// it (the open positions earn nothing). Besides the four bounds of the plain search, a prefix is
// cut when it cannot be completed for these reasons, each of which only ever rules out codes
// that cannot agree with the log:
// - a guess whose blacks are all made forbids its own colour at each open position, and one
//   whose pins are all made forbids every colour it holds more often than the prefix does;
// - the blacks a guess still needs cannot exceed the open positions where its colour is still
//   allowed (which also bounds them by the open positions);
// - an open position where every colour is forbidden cannot be filled.
// Forbidden colours are passed over without a check. The first code that survives is therefore
// the same as the plain search's.
template <class L, int N, bool WithHooks>
class Search {
 public:
  using W = Wide<L, N>;

  Search(int earlier, const ColourOrder& order, const GuessTable& table, const AnswerLog& log,
         int holes, int colours, StrategyHooks* hooks)
      : holes_(holes),
        colours_(colours),
        order_(order),
        hooks_(hooks),
        watch_(hooks),
        active_(earlier == 32 ? ~0u : (1u << earlier) - 1),
        allColours_(static_cast<std::uint16_t>((1u << (colours + 1)) - 2)) {
    constexpr int Lanes = 16 * N;
    std::memset(peg_, 0, sizeof peg_);
    std::memset(count_, 0, sizeof count_);
    std::int8_t blacks[Lanes] = {};
    std::int8_t whites[Lanes] = {};
    std::int8_t pins[Lanes] = {};
    for (int k = 0; k < earlier; ++k) {
      const Code& guess = table[k + 1];
      for (int pos = 1; pos <= holes; ++pos) {
        peg_[k][pos] = guess[pos];
        ++count_[k][guess[pos]];
      }
      blacks[k] = log[k + 1].blacks;
      whites[k] = log[k + 1].whites;
      pins[k] = static_cast<std::int8_t>(log[k + 1].blacks + log[k + 1].whites);
    }
    blacks_ = W::Load(blacks);
    pins_ = W::Load(pins);
    const W whitesLanes = W::Load(whites);
    for (int pos = 1; pos <= holes; ++pos) {
      const W open = W::Fill(holes - pos);
      whitesOpen_[pos] = whitesLanes + open;
      pinsOpen_[pos] = pins_ - open;
      for (int colour = 1; colour <= colours; ++colour) {
        std::int8_t lanes[Lanes] = {};
        for (int k = 0; k < earlier; ++k) lanes[k] = peg_[k][pos] == colour;
        samePeg_[pos][colour] = W::Load(lanes);
      }
    }
    for (int colour = 1; colour <= colours; ++colour) {
      for (int held = 0; held <= holes; ++held) {
        std::int8_t lanes[Lanes] = {};
        for (int k = 0; k < earlier; ++k) lanes[k] = held < count_[k][colour];
        newPin_[colour][held] = W::Load(lanes);
      }
    }
  }

  bool Run() {
    blacksAt_[0] = W::Fill(0);
    pinsAt_[0] = W::Fill(0);
    open_[0] = W::Fill(holes_);
    std::memset(forbidden_[0], 0, sizeof forbidden_[0]);
    const bool found = Saturate(0, 0, 0) && Extend(1);
    if constexpr (WithHooks) quiet_.Give(hooks_);
    return found;
  }

  const Code& Result() const { return code_; }

 private:
  bool Extend(int pos) {
    const int above = pos - 1;
    const std::uint16_t forbiddenHere = forbidden_[above][pos];
    // The open positions of each guess after this one is filled: those where its colour is
    // allowed, less this position if it is one of them.
    W allowedHere = W::Fill(1);
    for (unsigned bits = forbiddenHere; bits != 0; bits &= bits - 1) {
      allowedHere = allowedHere - samePeg_[pos][std::countr_zero(bits)];
    }
    const W openBelow = open_[above] - allowedHere;
    const W blacksNeeded = blacks_ - openBelow;
    const W lastBlacks = blacksAt_[above];
    const W lastPins = pinsAt_[above];
    const W& whitesOpen = whitesOpen_[pos];
    const W& pinsOpen = pinsOpen_[pos];
    for (int i = 1; i <= colours_; ++i) {
      if constexpr (WithHooks) {
        quiet_.Look(watch_, hooks_);
      }
      const int colour = order_[i];
      if ((forbiddenHere >> colour) & 1) continue;
      const W b = lastBlacks + samePeg_[pos][colour];
      const W t = lastPins + newPin_[colour][held_[colour]];
      // Blacks and the total only grow; each open peg adds at most one pin and turns at most one
      // white into a black; the blacks still needed need open positions of their colour.
      const W bad = Greater(b, blacks_) | Greater(t, pins_) | Greater(t - b, whitesOpen) |
                    Greater(pinsOpen, t) | Greater(blacksNeeded, b);
      if (Mask(bad) & active_) continue;
      code_[pos] = static_cast<std::int8_t>(colour);
      if (pos == holes_) return true;
      ++held_[colour];
      blacksAt_[pos] = b;
      pinsAt_[pos] = t;
      open_[pos] = openBelow;
      std::memcpy(forbidden_[pos], forbidden_[above], sizeof forbidden_[pos]);
      if (Saturate(pos, satBlacks_[above], satPins_[above]) && Extend(pos + 1)) return true;
      --held_[colour];
    }
    return false;
  }

  // Forbids, at the open positions below `pos`, the colours of the guesses whose blacks or pins
  // the prefix has just completed; false when the prefix cannot be completed any more.
  bool Saturate(int pos, std::uint32_t blacksDone, std::uint32_t pinsDone) {
    const W& b = blacksAt_[pos];
    const std::uint32_t newBlacks = Mask(Equal(b, blacks_)) & active_ & ~blacksDone;
    const std::uint32_t newPins = Mask(Equal(pinsAt_[pos], pins_)) & active_ & ~pinsDone;
    satBlacks_[pos] = blacksDone | newBlacks;
    satPins_[pos] = pinsDone | newPins;
    if ((newBlacks | newPins) == 0) return true;
    std::uint16_t* forbidden = forbidden_[pos];
    W open = open_[pos];
    for (std::uint32_t lanes = newBlacks; lanes != 0; lanes &= lanes - 1) {
      const std::int8_t* peg = peg_[std::countr_zero(lanes)];
      for (int j = pos + 1; j <= holes_; ++j) {
        const auto bit = static_cast<std::uint16_t>(1u << peg[j]);
        if (forbidden[j] & bit) continue;
        forbidden[j] |= bit;
        open = open - samePeg_[j][peg[j]];
      }
    }
    for (std::uint32_t lanes = newPins; lanes != 0; lanes &= lanes - 1) {
      const std::int8_t* count = count_[std::countr_zero(lanes)];
      unsigned lacking = 0;
      for (int colour = 1; colour <= colours_; ++colour) {
        lacking |= static_cast<unsigned>(held_[colour] < count[colour]) << colour;
      }
      for (int j = pos + 1; j <= holes_ && lacking != 0; ++j) {
        const unsigned added = lacking & ~unsigned{forbidden[j]};
        forbidden[j] = static_cast<std::uint16_t>(forbidden[j] | added);
        for (unsigned bits = added; bits != 0; bits &= bits - 1) {
          open = open - samePeg_[j][std::countr_zero(bits)];
        }
      }
    }
    for (int j = pos + 1; j <= holes_; ++j) {
      if (forbidden[j] == allColours_) return false;
    }
    open_[pos] = open;
    return (Mask(Greater(blacks_ - open, b)) & active_) == 0;
  }

  const int holes_;
  const int colours_;
  const ColourOrder& order_;
  StrategyHooks* const hooks_;
  const NodeWatch watch_;
  QuietNodeCount quiet_;
  const std::uint32_t active_;
  const std::uint16_t allColours_;
  // The earlier guesses by lane: their pegs by position and their counts by colour.
  std::int8_t peg_[16 * N][MaxHoles + 1];
  std::int8_t count_[16 * N][MaxColours + 1];
  // Lanes whose guess holds the colour at the position: one more black if the prefix puts it
  // there.
  W samePeg_[MaxHoles + 1][MaxColours + 1];
  // Lanes whose guess holds the colour more often than the given count: one more pin.
  W newPin_[MaxColours + 1][MaxHoles + 1];
  W blacks_;
  W pins_;
  // By position: the logged whites plus the positions still open after it, the logged pins less
  // them.
  W whitesOpen_[MaxHoles + 1];
  W pinsOpen_[MaxHoles + 1];
  // By depth 0 to holes: the prefix's blacks and pins, the open positions where each guess's
  // colour is still allowed, the lanes whose blacks or pins are complete, the forbidden colours
  // of each position as bits.
  W blacksAt_[MaxHoles + 1];
  W pinsAt_[MaxHoles + 1];
  W open_[MaxHoles + 1];
  std::uint32_t satBlacks_[MaxHoles + 1];
  std::uint32_t satPins_[MaxHoles + 1];
  std::uint16_t forbidden_[MaxHoles + 1][MaxHoles + 1];
  int held_[MaxColours + 1] = {};
  Code code_;
};

template <class L, int N>
bool Run(int earlier, const ColourOrder& order, const GuessTable& table, const AnswerLog& log,
         int holes, int colours, StrategyHooks* hooks, Code& result) {
  bool found = false;
  if (hooks) {
    Search<L, N, true> search(earlier, order, table, log, holes, colours, hooks);
    found = search.Run();
    result = search.Result();
  } else {
    Search<L, N, false> search(earlier, order, table, log, holes, colours, hooks);
    found = search.Run();
    result = search.Result();
  }
  return found;
}

template <class L>
bool RunLanes(int earlier, const ColourOrder& order, const GuessTable& table, const AnswerLog& log,
              int holes, int colours, StrategyHooks* hooks, Code& result) {
  return earlier <= 16 ? Run<L, 1>(earlier, order, table, log, holes, colours, hooks, result)
                       : Run<L, 2>(earlier, order, table, log, holes, colours, hooks, result);
}

}  // namespace

bool LanesRun(LaneKind kind) {
#if VK_HAVE_SSE2_LANES
  return kind == LaneKind::Plain || kind == LaneKind::Sse2;
#else
  return kind == LaneKind::Plain;
#endif
}

bool PrunedSearch(LaneKind kind, int earlier, const ColourOrder& order, const GuessTable& table,
                  const AnswerLog& log, int holes, int colours, StrategyHooks* hooks,
                  Code& result) {
#if VK_HAVE_SSE2_LANES
  if (kind == LaneKind::Sse2) {
    return RunLanes<Sse2Lanes>(earlier, order, table, log, holes, colours, hooks, result);
  }
#endif
  (void)kind;
  return RunLanes<PlainLanes>(earlier, order, table, log, holes, colours, hooks, result);
}
