// Strategy 2 with the board's search hooks on the window's host, against the same games without
// hooks: what the right button's test at every node of the search costs. The hooks are the
// game's own (BoardSearchHooks), on the SDL host the game runs on; without a display the host
// has no window, with one (DISPLAY set, under Xvfb for example) the window is open too, as in
// the game, and its events are pumped while the search polls.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_games.h"
#include "engine/strategy2.h"
#include "modes/strategy_board.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/linked.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_host.h"

namespace {

// The window's host, made once for the whole run as the game makes it once, muted; with a
// display, its window open.
SdlHost& WindowHost(bool window) {
  static std::unique_ptr<SdlHost> host;
  static bool opened = false;
  if (!host) {
    SdlHostOptions options;
    options.mute = true;
    host = std::make_unique<SdlHost>(options);
    SetHost(host.get());
    ResetMouseDriver();
  }
  if (window && !opened) {
    opened = true;
    LinkGraphicsItems();
    int driver = Detect;
    int mode = 0;
    InitGraph(driver, mode, "");
  }
  return *host;
}

void Play(benchmark::State& state, int holes, int colours, bool hooked, bool window) {
  if (window && !std::getenv("DISPLAY")) {
    state.SkipWithError("no display to open the window on");
    return;
  }
  WindowHost(window);
  const std::vector<BenchGame> games = MakeBenchGames(holes, colours, 8);
  BoardSearchHooks hooks;
  int tries = 0;
  for (auto _ : state) {
    for (const BenchGame& game : games) {
      tries += PlayStrategy2(holes, colours, game.secret, AllOnes(holes), game.order,
                             hooked ? &hooks : nullptr);
    }
  }
  benchmark::DoNotOptimize(tries);
  state.counters["time_per_game"] =
      benchmark::Counter(static_cast<double>(state.iterations() * games.size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Strategy2_NoHooks(benchmark::State& state, int holes, int colours) {
  Play(state, holes, colours, false, false);
}
void Strategy2_WindowHostHooks(benchmark::State& state, int holes, int colours) {
  Play(state, holes, colours, true, false);
}
void Strategy2_OpenWindowHooks(benchmark::State& state, int holes, int colours) {
  Play(state, holes, colours, true, true);
}

// The window, once open, stays open: its benchmark comes last.
BENCHMARK_CAPTURE(Strategy2_NoHooks, 8x8, 8, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Strategy2_WindowHostHooks, 8x8, 8, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Strategy2_NoHooks, 10x10, 10, 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Strategy2_WindowHostHooks, 10x10, 10, 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Strategy2_OpenWindowHooks, 10x10, 10, 10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
