// The graphics layer's speed: clearing the screen, drawing a whole board, writing a line of text.
#include <benchmark/benchmark.h>

#include "bench/board_fixture.h"
#include "platform/graphics.h"
#include "platform/linked.h"

namespace {

// Each benchmark calls this ahead of its timed loop, so the set-up stays out of the measured time.
void OpenGraphics() {
  ResetGraphicsLibrary();
  for (const char* name : {"scri", "bold", "lcom", "tscr"}) InstallUserFont(name);
  LinkGraphicsItems();
  int driver = Detect;
  int mode = 0;
  InitGraph(driver, mode, "");
}

void ClearScreenWithBar(benchmark::State& state) {
  OpenGraphics();
  int colour = 0;
  for (auto _ : state) {
    SetFillStyle(SolidFill, ++colour);
    Bar(0, 0, GetMaxX(), GetMaxY());
  }
  // Handing a pixel to DoNotOptimize keeps the compiler from treating the drawing as work without
  // a result.
  benchmark::DoNotOptimize(TheScreen().pixels[0]);
}

void DrawBoard10Holes(benchmark::State& state) {
  OpenGraphics();
  // Made before the loop and kept alive through it, so neither its making nor its end is timed.
  const board_fixture::QuietHost host;
  for (auto _ : state) board_fixture::DrawBoard(10, 10);
  benchmark::DoNotOptimize(TheScreen().pixels[0]);
}

void OutTextTriplex40Characters(benchmark::State& state) {
  OpenGraphics();
  SetTextStyle(TriplexFont, HorizDir, 4);
  SetTextJustify(LeftText, CenterText);
  SetColor(15);
  // The string is exactly 40 characters, so the time of a pass divided by 40 gives the cost per
  // character.
  for (auto _ : state) OutTextXY(5, 240, "One Player : Computer chouses the colors");
  benchmark::DoNotOptimize(TheScreen().pixels[0]);
}

BENCHMARK(ClearScreenWithBar)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawBoard10Holes)->Unit(benchmark::kMicrosecond);
BENCHMARK(OutTextTriplex40Characters)->Unit(benchmark::kMicrosecond);

}  // namespace
