// The lab's reference strategies: the answers of one guess against many secrets counted in byte
// lanes, against the same counted one pair at a time; and a whole first choice of each rule.
#include <benchmark/benchmark.h>

#include <vector>

#include "tools/lab/answer_classes.h"
#include "tools/lab/reference_strategies.h"

namespace {

std::vector<Code> AllCodes(int holes, int colours) {
  std::vector<Code> codes;
  Code code;
  for (int i = 1; i <= holes; ++i) code[i] = 1;
  for (std::int64_t n = 0; n < CodeCount(holes, colours); ++n) {
    codes.push_back(code);
    for (int i = holes; i >= 1; --i) {
      if (code[i] < colours) {
        ++code[i];
        break;
      }
      code[i] = 1;
    }
  }
  return codes;
}

// Counts the answers of a few guesses against every code of a size; items are pairs scored.
void CountAnswers(benchmark::State& state, LaneKind kind, int holes, int colours) {
  if (!LanesRun(kind)) {
    state.SkipWithError("these lanes do not run here");
    return;
  }
  const std::vector<Code> codes = AllCodes(holes, colours);
  std::vector<int> all(codes.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  const SecretLanes lanes(holes, colours, codes, all);
  AnswerCounter counter(kind, holes);
  std::size_t guess = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(counter.Count(codes[guess], lanes).data());
    guess = (guess + 7919) % codes.size();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(codes.size()));
}

// The same counts one pair at a time, with the engine's scoring.
void CountAnswersOneByOne(benchmark::State& state, int holes, int colours) {
  const std::vector<Code> codes = AllCodes(holes, colours);
  std::size_t guess = 0;
  for (auto _ : state) {
    std::uint32_t counts[AnswerNumbers] = {};
    for (const Code& secret : codes) {
      const Answer answer = ScoreGuess(codes[guess], secret, holes);
      ++counts[AnswerNumber(answer.blacks, answer.whites, holes)];
    }
    benchmark::DoNotOptimize(counts);
    guess = (guess + 7919) % codes.size();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(codes.size()));
}

// The choices of every secret's game with every guess on one thread: what compare --all does.
void EveryGame(benchmark::State& state, SplitRule rule, int holes, int colours) {
  const std::vector<Code> codes = AllCodes(holes, colours);
  for (auto _ : state) {
    ReferencePlayer player(rule, holes, colours, GuessChoice::All, 1);
    int tries = 0;
    for (const Code& secret : codes) tries += player.Play(secret);
    benchmark::DoNotOptimize(tries);
  }
}

}  // namespace

BENCHMARK_CAPTURE(CountAnswers, sse2_4x6, LaneKind::Sse2, 4, 6)->Name("CountAnswers/Sse2/4x6");
BENCHMARK_CAPTURE(CountAnswers, plain_4x6, LaneKind::Plain, 4, 6)->Name("CountAnswers/Plain/4x6");
BENCHMARK_CAPTURE(CountAnswersOneByOne, 4x6, 4, 6)->Name("CountAnswersOneByOne/4x6");
BENCHMARK_CAPTURE(CountAnswers, sse2_5x8, LaneKind::Sse2, 5, 8)->Name("CountAnswers/Sse2/5x8");
BENCHMARK_CAPTURE(CountAnswers, plain_5x8, LaneKind::Plain, 5, 8)->Name("CountAnswers/Plain/5x8");
BENCHMARK_CAPTURE(CountAnswersOneByOne, 5x8, 5, 8)->Name("CountAnswersOneByOne/5x8");
BENCHMARK_CAPTURE(EveryGame, minimax_4x6, SplitRule::Minimax, 4, 6)
    ->Name("EveryGame/minimax/4x6")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryGame, entropy_4x6, SplitRule::Entropy, 4, 6)
    ->Name("EveryGame/entropy/4x6")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryGame, entropy_4x7, SplitRule::Entropy, 4, 7)
    ->Name("EveryGame/entropy/4x7")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
