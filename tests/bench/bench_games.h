// The fixed games the benchmarks play: from a seed of the size, each a secret, a first guess and
// a colour order, so that every benchmark of a size plays the same games.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/strategy1.h"
#include "engine/strategy2.h"
#include "platform/random.h"

struct BenchGame {
  Code secret;
  Code first;
  ColourOrder order;
};

inline std::vector<BenchGame> MakeBenchGames(int holes, int colours, int count) {
  RandomGenerator random(static_cast<std::uint64_t>(holes * 100 + colours));
  const RandomDraw draw = [&](int n) { return random.Below(n); };
  std::vector<BenchGame> games(count);
  for (BenchGame& game : games) {
    game.secret = MakeSecret(holes, colours, draw);
    game.first = MakeSecret(holes, colours, draw);
    game.order = MakeColourOrder(colours, draw);
  }
  return games;
}

// The first guess of strategy 2 in the game: colour 1 in every hole.
inline Code AllOnes(int holes) {
  Code code;
  for (int i = 1; i <= holes; ++i) code[i] = 1;
  return code;
}
