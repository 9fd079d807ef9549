// Strategy 1: the candidate list, its filtering and the silent run.
#include "strategy1.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <mutex>

#include "impossible_state.h"
#include "lanes.h"

namespace {

// Appends every completion of a packed prefix of depth - 1 positions, greatest first: position
// `holes` turns fastest.
void Extend(int depth, PackedCode prefix, int holes, int colours, PackedCode*& next) {
  for (int colour = colours; colour >= 1; --colour) {
    PackedCode code = prefix;
    code.pegs |= static_cast<std::uint64_t>(colour) << (4 * (depth - 1));
    code.counts += std::uint64_t{1} << (6 * (colour - 1));
    if (depth < holes) {
      Extend(depth + 1, code, holes, colours, next);
    } else {
      *next++ = code;
    }
  }
}

// Every code of a size in the list's order, in blocks of sixteen codes held lane by lane: for
// each block, a row of sixteen bytes for the colour at each position, then a row for the count
// of each colour, one byte for each code. The lanes past the last code are zero.
class CodeBlocks {
 public:
  CodeBlocks(int holes, int colours)
      : holes_(holes),
        codes_(static_cast<std::size_t>(CodeCount(holes, colours))),
        blocks_((codes_ + 15) / 16),
        rows_(static_cast<std::size_t>(holes + colours)),
        bytes_(new std::int8_t[blocks_ * rows_ * 16]()) {
    const CandidateList list = BuildCandidates(holes, colours);
    for (std::size_t i = 0; i < codes_; ++i) {
      std::int8_t* lane = bytes_.get() + (i / 16) * rows_ * 16 + i % 16;
      const Code code = packed::Unpack(list.codes[i].pegs, holes);
      for (int pos = 1; pos <= holes; ++pos) {
        lane[16 * (pos - 1)] = code[pos];
        ++lane[16 * (holes + code[pos] - 1)];
      }
    }
  }

  std::size_t Codes() const { return codes_; }
  std::size_t Blocks() const { return blocks_; }
  // The rows of a block: positions 1 to holes, then colours 1 to colours.
  const std::int8_t* Block(std::size_t block) const { return bytes_.get() + block * rows_ * 16; }
  Code At(std::size_t block, int lane) const {
    Code code;
    for (int pos = 1; pos <= holes_; ++pos) code[pos] = Block(block)[16 * (pos - 1) + lane];
    return code;
  }

 private:
  int holes_;
  std::size_t codes_;
  std::size_t blocks_;
  std::size_t rows_;
  std::unique_ptr<std::int8_t[]> bytes_;
};

// The blocks of a size, made once for the whole program and only read from then on, by every
// thread that plays.
const CodeBlocks& FullBlocks(int holes, int colours) {
  static std::once_flag made[MaxHoles + 1][MaxColours + 1];
  static std::unique_ptr<CodeBlocks> blocks[MaxHoles + 1][MaxColours + 1];
  std::call_once(made[holes][colours],
                 [&] { blocks[holes][colours] = std::make_unique<CodeBlocks>(holes, colours); });
  return *blocks[holes][colours];
}

// In each of the `count` blocks listed in `from`, keeps of the codes still alive those that score
// `answer` against `guess`: clears the others' bits in `alive`, and lists in `to`, in their order,
// the blocks that keep any; returns how many. `to` may be `from`. Sixteen codes are scored at
// once: the blacks as the positions where the block's row equals the guess's colour, the pins as
// the smaller of the two counts of each colour of the guess (no other colour can earn one).
template <class L>
std::size_t KeepAgreeing(const CodeBlocks& all, const std::uint16_t* from, std::size_t count,
                         std::uint16_t* alive, std::uint16_t* to, const Code& guess, Answer answer,
                         int holes, int colours) {
  L pegs[MaxHoles];
  int guessCount[MaxColours + 1] = {};
  for (int pos = 1; pos <= holes; ++pos) {
    pegs[pos - 1] = L::Fill(guess[pos]);
    ++guessCount[guess[pos]];
  }
  int rows[MaxColours];
  L counts[MaxColours];
  int used = 0;
  for (int colour = 1; colour <= colours; ++colour) {
    if (guessCount[colour] == 0) continue;
    rows[used] = 16 * (holes + colour - 1);
    counts[used++] = L::Fill(guessCount[colour]);
  }
  const L blacks = L::Fill(answer.blacks);
  const L pins = L::Fill(answer.blacks + answer.whites);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint16_t index = from[i];
    const std::int8_t* block = all.Block(index);
    L black = L::Fill(0);
    for (int pos = 0; pos < holes; ++pos) {
      black = black - Equal(L::Load(block + 16 * pos), pegs[pos]);
    }
    L pin = L::Fill(0);
    for (int k = 0; k < used; ++k) pin = pin + Min(L::Load(block + rows[k]), counts[k]);
    const auto keep =
        static_cast<std::uint16_t>(Mask(Equal(black, blacks) & Equal(pin, pins)) & alive[index]);
    alive[index] = keep;
    // Each block is written and the count raised by whether it stays, with no branch on it.
    to[kept] = index;
    kept += keep != 0;
  }
  return kept;
}

template <class L>
int PlayOnLanes(int holes, int colours, const Code& secret, const Code& first,
                StrategyHooks* hooks) {
  const CodeBlocks& all = FullBlocks(holes, colours);
  const std::size_t blocks = all.Blocks();
  // The game's list: which codes of each block are still in it, and the blocks that hold any.
  const auto made = std::unique_ptr<std::uint16_t[]>(new std::uint16_t[2 * blocks]);
  std::uint16_t* alive = made.get();
  std::uint16_t* list = made.get() + blocks;
  for (std::size_t b = 0; b < blocks; ++b) {
    alive[b] = 0xffff;
    list[b] = static_cast<std::uint16_t>(b);
  }
  if (all.Codes() % 16 != 0) {
    alive[blocks - 1] = static_cast<std::uint16_t>((1u << (all.Codes() % 16)) - 1);
  }
  std::size_t count = blocks;
  Code guess = first;
  int tries = 0;
  for (;;) {
    ++tries;
    const Answer answer = ScoreGuess(guess, secret, holes);
    if (hooks) hooks->Turn(tries, guess, answer);
    if (answer.blacks == holes) break;
    count = KeepAgreeing<L>(all, list, count, alive, list, guess, answer, holes, colours);
    // The secret always agrees with answers computed against it, so the list keeps it.
    if (count == 0) ImpossibleState("strategy 1 lost the secret from its list");
    guess = all.At(list[0], std::countr_zero(static_cast<unsigned>(alive[list[0]])));
  }
  return tries;
}

}  // namespace

CandidateList BuildCandidates(int holes, int colours) {
  CandidateList list;
  list.holes = holes;
  list.codes.resize(static_cast<std::size_t>(CodeCount(holes, colours)));
  PackedCode* next = list.codes.data();
  Extend(1, PackedCode{}, holes, colours, next);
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

std::vector<FilterPath> RunnableFilterPaths() {
  std::vector<FilterPath> paths = {FilterPath::Portable};
#if VK_HAVE_SSE2_LANES
  paths.push_back(FilterPath::Sse2);
#endif
  return paths;
}

int PlayStrategy1(int holes, int colours, const Code& secret, const Code& first,
                  StrategyHooks* hooks) {
  static const FilterPath fastest = RunnableFilterPaths().back();
  return PlayStrategy1By(fastest, holes, colours, secret, first, hooks);
}

int PlayStrategy1By(FilterPath path, int holes, int colours, const Code& secret, const Code& first,
                    StrategyHooks* hooks) {
#if VK_HAVE_SSE2_LANES
  if (path == FilterPath::Sse2) return PlayOnLanes<Sse2Lanes>(holes, colours, secret, first, hooks);
#endif
  (void)path;
  return PlayOnLanes<PlainLanes>(holes, colours, secret, first, hooks);
}

int RunStrategy1(int holes, int colours, const Code& secret, const RandomDraw& random) {
  return PlayStrategy1(holes, colours, secret, MakeSecret(holes, colours, random));
}
