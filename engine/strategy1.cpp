// Strategy 1: the candidate list, its filtering and the silent run.
#include "strategy1.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <type_traits>

#include "impossible_state.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VK_HAVE_AVX2_FILTER 1
#endif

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

// A code in a game's own list: packed as PackedCode, but left unset when made, so that a game's
// list costs no writes before the first filtering fills it.
struct Slot {
  std::uint64_t pegs;
  std::uint64_t counts;
};
static_assert(std::is_trivially_default_constructible_v<Slot>);

// Every code of a size, in the list's order, built once for the whole program and only read
// from then on, by every thread that plays.
const Slot* FullList(int holes, int colours) {
  static std::once_flag built[MaxHoles + 1][MaxColours + 1];
  static std::unique_ptr<Slot[]> lists[MaxHoles + 1][MaxColours + 1];
  std::call_once(built[holes][colours], [&] {
    const CandidateList list = BuildCandidates(holes, colours);
    auto slots = std::unique_ptr<Slot[]>(new Slot[list.codes.size()]);
    for (std::size_t i = 0; i < list.codes.size(); ++i) {
      slots[i] = Slot{list.codes[i].pegs, list.codes[i].counts};
    }
    lists[holes][colours] = std::move(slots);
  });
  return lists[holes][colours].get();
}

// Copies to `to` the codes of `from` that score `answer` against `guess`, in their order, and
// returns how many. Each code is written and the count raised by whether it stays, with no
// branch on it. `to` may be `from`, since no code moves up.
std::size_t KeepAgreeing(const Slot* from, std::size_t count, Slot* to, PackedCode guess,
                         Answer answer, int holes) {
  const std::uint64_t holeBits = packed::HoleBits(holes);
  const int differing = holes - answer.blacks;
  const int pins = answer.blacks + answer.whites;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Slot code = from[i];
    to[kept] = code;
    // Both counts compared at once, as one word, so that neither is a branch.
    const int found = packed::Differing(guess.pegs, code.pegs, holeBits) << 8 |
                      packed::Pins(guess.counts, code.counts);
    kept += static_cast<std::size_t>(found == (differing << 8 | pins));
  }
  return kept;
}

#if VK_HAVE_AVX2_FILTER
// KeepAgreeing four codes at a time in AVX2 registers, for the processors that have them. The
// counts are summed by shifts and adds, since AVX2 multiplies no 64-bit lanes.
__attribute__((target("avx2"))) std::size_t KeepAgreeingAvx2(const Slot* from, std::size_t count,
                                                             Slot* to, PackedCode guess,
                                                             Answer answer, int holes) {
  const __m256i guessPegs = _mm256_set1_epi64x(static_cast<long long>(guess.pegs));
  const __m256i guessCounts = _mm256_set1_epi64x(static_cast<long long>(guess.counts));
  const __m256i holeBits = _mm256_set1_epi64x(static_cast<long long>(packed::HoleBits(holes)));
  const __m256i guard = _mm256_set1_epi64x(static_cast<long long>(packed::LaneGuard));
  const __m256i differing = _mm256_set1_epi64x(holes - answer.blacks);
  const __m256i pins = _mm256_set1_epi64x(answer.blacks + answer.whites);
  const __m256i nibble = _mm256_set1_epi64x(15);
  const __m256i lane = _mm256_set1_epi64x(63);
  std::size_t kept = 0;
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    // Codes 0 and 1, then 2 and 3; their pegs and counts in the order 0, 2, 1, 3.
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i + 2));
    const __m256i pegs = _mm256_unpacklo_epi64(first, second);
    const __m256i counts = _mm256_unpackhi_epi64(first, second);

    __m256i differ = _mm256_xor_si256(pegs, guessPegs);
    differ = _mm256_or_si256(differ, _mm256_srli_epi64(differ, 1));
    differ = _mm256_or_si256(differ, _mm256_srli_epi64(differ, 2));
    differ = _mm256_and_si256(differ, holeBits);
    differ = _mm256_add_epi64(differ, _mm256_srli_epi64(differ, 4));
    differ = _mm256_add_epi64(differ, _mm256_srli_epi64(differ, 8));
    differ = _mm256_add_epi64(differ, _mm256_srli_epi64(differ, 16));
    differ = _mm256_add_epi64(differ, _mm256_srli_epi64(differ, 32));
    const __m256i blacksOk = _mm256_cmpeq_epi64(_mm256_and_si256(differ, nibble), differing);

    // As packed::Pins: the smaller count of each colour, then the sum of the six-bit lanes.
    const __m256i atLeast = _mm256_srli_epi64(
        _mm256_and_si256(_mm256_sub_epi64(_mm256_or_si256(guessCounts, guard), counts), guard), 5);
    const __m256i takeCode = _mm256_sub_epi64(_mm256_slli_epi64(atLeast, 5), atLeast);
    __m256i smaller = _mm256_or_si256(_mm256_and_si256(counts, takeCode),
                                      _mm256_andnot_si256(takeCode, guessCounts));
    smaller = _mm256_add_epi64(smaller, _mm256_srli_epi64(smaller, 6));
    smaller = _mm256_add_epi64(smaller, _mm256_srli_epi64(smaller, 12));
    smaller = _mm256_add_epi64(smaller, _mm256_srli_epi64(smaller, 24));
    smaller = _mm256_add_epi64(smaller, _mm256_srli_epi64(smaller, 48));
    const __m256i pinsOk = _mm256_cmpeq_epi64(_mm256_and_si256(smaller, lane), pins);

    const int keep = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_and_si256(blacksOk, pinsOk)));
    to[kept] = from[i];
    kept += keep & 1;
    to[kept] = from[i + 1];
    kept += (keep >> 2) & 1;
    to[kept] = from[i + 2];
    kept += (keep >> 1) & 1;
    to[kept] = from[i + 3];
    kept += (keep >> 3) & 1;
  }
  return kept + KeepAgreeing(from + i, count - i, to + kept, guess, answer, holes);
}
#endif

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
#if VK_HAVE_AVX2_FILTER
  if (__builtin_cpu_supports("avx2")) paths.push_back(FilterPath::Avx2);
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
  std::size_t (*keep)(const Slot*, std::size_t, Slot*, PackedCode, Answer, int) = KeepAgreeing;
#if VK_HAVE_AVX2_FILTER
  if (path == FilterPath::Avx2) keep = KeepAgreeingAvx2;
#endif
  (void)path;
  // The game's list is filled from the size's full list by the first filtering; it is
  // allocated at the full size, as the list that a game builds.
  const std::size_t all = static_cast<std::size_t>(CodeCount(holes, colours));
  const auto list = std::unique_ptr<Slot[]>(new Slot[all]);
  const Slot* from = FullList(holes, colours);
  std::size_t count = all;
  Code guess = first;
  int tries = 0;
  for (;;) {
    ++tries;
    const Answer answer = ScoreGuess(guess, secret, holes);
    if (hooks) hooks->Turn(tries, guess, answer);
    if (answer.blacks == holes) break;
    count = keep(from, count, list.get(), packed::Pack(guess, holes), answer, holes);
    from = list.get();
    // The secret always agrees with answers computed against it, so the list keeps it.
    if (count == 0) ImpossibleState("strategy 1 lost the secret from its list");
    guess = packed::Unpack(list[0].pegs, holes);
  }
  return tries;
}

int RunStrategy1(int holes, int colours, const Code& secret, const RandomDraw& random) {
  return PlayStrategy1(holes, colours, secret, MakeSecret(holes, colours, random));
}
