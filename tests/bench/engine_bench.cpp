// The engine against the plain transcription of the rules: scoring and both strategies, on the
// same fixed games, with a check that both make exactly the same guesses.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_games.h"
#include "engine/strategy1.h"
#include "engine/strategy2.h"
#include "platform/random.h"
#include "reference/reference.h"

namespace {

// The games of a size: fewer on the sizes where one game takes long.
int GamesFor(int holes, int colours) {
  // The product decides: 6 x 8 is 48 and plays 32 games, 8 x 8 is 64 and plays 8, as does 10 x 10.
  return holes * colours >= 64 ? 8 : 32;
}

// Keeps a copy of each guess in the order the turns come, and drops the answer. A recorder serves
// one game: nothing clears the list between games.
struct GuessRecorder : StrategyHooks {
  std::vector<Code> guesses;
  void Turn(int, const Code& guess, Answer) override { guesses.push_back(guess); }
};

// Two games are the same when they took equally many guesses and each pair agrees in the holes in
// play. The lengths are compared first, so that the index is valid in both lists.
bool SameGuesses(const std::vector<Code>& a, const std::vector<Code>& b, int holes) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!SameCode(a[i], b[i], holes)) return false;
  }
  return true;
}

// Call it after the timing loop, when the iteration count is final; `games` is the number played
// in one iteration.
void ReportGames(benchmark::State& state, int games) {
  state.SetItemsProcessed(state.iterations() * games);
  // A rate divides the count by the elapsed time and the inversion turns that over, which leaves
  // seconds per game: 10 iterations of 32 games in 0.64 s give 0.002.
  state.counters["time_per_game"] =
      benchmark::Counter(static_cast<double>(state.iterations() * games),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The template flag picks the scorer at compile time, so the timed loop has no branch for it.
template <bool Reference>
void ScoreGuesses(benchmark::State& state) {
  // The constant seed gives both instantiations the same 1024 codes.
  RandomGenerator random(1);
  const RandomDraw draw = [&](int n) { return random.Below(n); };
  std::vector<Code> codes(1024);
  for (Code& code : codes) code = MakeSecret(4, 6, draw);
  for (auto _ : state) {
    int pins = 0;
    // Each code is scored against its successor, so 1024 codes make 1023 scorings; the item count
    // below subtracts the same one.
    for (std::size_t i = 0; i + 1 < codes.size(); ++i) {
      const Answer answer = Reference ? reference::ScoreGuess(codes[i], codes[i + 1], 4)
                                      : ScoreGuess(codes[i], codes[i + 1], 4);
      pins += answer.blacks + answer.whites;
    }
    // The sum depends on every answer, so keeping it alive keeps the compiler from dropping the
    // scorings.
    benchmark::DoNotOptimize(pins);
  }
  state.SetItemsProcessed(state.iterations() * (codes.size() - 1));
}

// Times whole games of strategy 1 from the drawn first guesses, then checks the guesses outside
// the timing.
template <bool Reference>
void Strategy1(benchmark::State& state, int holes, int colours) {
  const std::vector<BenchGame> games = MakeBenchGames(holes, colours, GamesFor(holes, colours));
  for (auto _ : state) {
    for (const BenchGame& game : games) {
      if constexpr (Reference) {
        benchmark::DoNotOptimize(reference::PlayStrategy1(holes, colours, game.secret, game.first));
      } else {
        benchmark::DoNotOptimize(PlayStrategy1(holes, colours, game.secret, game.first));
      }
    }
  }
  // Both instantiations run this check, so either benchmark can be run alone and still compare the
  // two. It replays every game with a recorder, which the timed games do without.
  for (const BenchGame& game : games) {
    GuessRecorder fast;
    PlayStrategy1(holes, colours, game.secret, game.first, &fast);
    if (!SameGuesses(fast.guesses,
                     reference::PlayStrategy1(holes, colours, game.secret, game.first), holes)) {
      state.SkipWithError("the engine and the transcription made different guesses");
    }
  }
  ReportGames(state, static_cast<int>(games.size()));
}

// Unlike strategy 1, each game starts from colour 1 in every hole and uses the drawn colour order;
// the drawn first guess is not used.
template <bool Reference>
void Strategy2(benchmark::State& state, int holes, int colours) {
  const std::vector<BenchGame> games = MakeBenchGames(holes, colours, GamesFor(holes, colours));
  // The engine's guesses are recorded before the timing starts, one list per game at the same
  // index as in `games`.
  std::vector<std::vector<Code>> fastGuesses;
  for (const BenchGame& game : games) {
    GuessRecorder fast;
    PlayStrategy2(holes, colours, game.secret, AllOnes(holes), game.order, &fast);
    fastGuesses.push_back(fast.guesses);
  }
  bool same = true;
  for (auto _ : state) {
    for (std::size_t i = 0; i < games.size(); ++i) {
      const BenchGame& game = games[i];
      if constexpr (Reference) {
        const std::vector<Code> guesses =
            reference::PlayStrategy2(holes, colours, game.secret, AllOnes(holes), game.order);
        // Only the transcription's run compares, and it does so inside the timed loop. The result
        // is read after the loop, so the games cannot be optimized away; after a first difference
        // the later comparisons are skipped.
        same = same && SameGuesses(guesses, fastGuesses[i], holes);
      } else {
        benchmark::DoNotOptimize(
            PlayStrategy2(holes, colours, game.secret, AllOnes(holes), game.order));
      }
    }
  }
  if (!same) state.SkipWithError("the engine and the transcription made different guesses");
  ReportGames(state, static_cast<int>(games.size()));
}

// Strategy 1 along each filter path that this machine runs (state.range(0)), at 9 x 3.
void Strategy1_Path(benchmark::State& state) {
  const std::vector<FilterPath> paths = RunnableFilterPaths();
  // The argument is an index into the runnable paths. With a single path, index 1 ends here,
  // before the timing loop, and is reported as an error instead of a time.
  if (state.range(0) >= static_cast<int>(paths.size())) {
    state.SkipWithError("this machine does not run that path");
    return;
  }
  const FilterPath path = paths[state.range(0)];
  const std::vector<BenchGame> games = MakeBenchGames(9, 3, GamesFor(9, 3));
  for (auto _ : state) {
    for (const BenchGame& game : games) {
      benchmark::DoNotOptimize(PlayStrategy1By(path, 9, 3, game.secret, game.first));
    }
  }
  const char* names[] = {"portable", "SSE2"};
  // The label is looked up by the path's enum value, not by the benchmark's argument, so `names`
  // must follow the order of FilterPath.
  state.SetLabel(names[static_cast<int>(path)]);
  ReportGames(state, static_cast<int>(games.size()));
}

// These plain functions give each instantiation a name of its own for the registrations below.
void ScoreGuess_Engine(benchmark::State& state) {
  ScoreGuesses<false>(state);
}
void ScoreGuess_Transcription(benchmark::State& state) {
  ScoreGuesses<true>(state);
}
void Strategy1_Engine(benchmark::State& state, int holes, int colours) {
  Strategy1<false>(state, holes, colours);
}
void Strategy1_Transcription(benchmark::State& state, int holes, int colours) {
  Strategy1<true>(state, holes, colours);
}
void Strategy2_Engine(benchmark::State& state, int holes, int colours) {
  Strategy2<false>(state, holes, colours);
}
void Strategy2_Transcription(benchmark::State& state, int holes, int colours) {
  Strategy2<true>(state, holes, colours);
}

// The size is fixed inside ScoreGuesses, so it is written into the name by hand.
BENCHMARK(ScoreGuess_Engine)->Name("ScoreGuess_Engine/4x6");
BENCHMARK(ScoreGuess_Transcription)->Name("ScoreGuess_Transcription/4x6");

// The tiny sizes, where a game takes a few hundred nanoseconds and any allocation shows.
BENCHMARK_CAPTURE(Strategy1_Engine, 2x2, 2, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Strategy1_Transcription, 2x2, 2, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Strategy1_Engine, 2x3, 2, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Strategy1_Transcription, 2x3, 2, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Strategy1_Engine, 4x6, 4, 6)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Strategy1_Transcription, 4x6, 4, 6)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Strategy1_Engine, 9x3, 9, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Strategy1_Transcription, 9x3, 9, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Strategy1_Engine, 4x10, 4, 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Strategy1_Transcription, 4x10, 4, 10)->Unit(benchmark::kMillisecond);

// Arguments 0 and 1 are registered on every machine; the function itself turns away an index
// without a path.
BENCHMARK(Strategy1_Path)
    ->Name("Strategy1_Path/9x3")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond);

// The captured name is appended to the function's, as in "Strategy2_Engine/2x2", and the two
// numbers are passed as holes and colours. The unit changes only how times are shown.
BENCHMARK_CAPTURE(Strategy2_Engine, 2x2, 2, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Strategy2_Transcription, 2x2, 2, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Strategy2_Engine, 2x3, 2, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Strategy2_Transcription, 2x3, 2, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Strategy2_Engine, 4x6, 4, 6)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Strategy2_Transcription, 4x6, 4, 6)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Strategy2_Engine, 9x3, 9, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Strategy2_Transcription, 9x3, 9, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Strategy2_Engine, 4x10, 4, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Strategy2_Transcription, 4x10, 4, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Strategy2_Engine, 6x8, 6, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Strategy2_Transcription, 6x8, 6, 8)->Unit(benchmark::kMillisecond);
// From this size on, an iteration plays 8 games instead of 32.
BENCHMARK_CAPTURE(Strategy2_Engine, 8x8, 8, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Strategy2_Transcription, 8x8, 8, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Strategy2_Engine, 10x10, 10, 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Strategy2_Transcription, 10x10, 10, 10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
