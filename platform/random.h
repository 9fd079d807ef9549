// The runtime's random number service: uniform integers from a generator seeded once.
#pragma once

#include <array>
#include <cstdint>

// xoshiro256** expanded from a 64-bit seed with splitmix64: the same seed gives the same
// numbers on every machine.
class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint64_t seed = 0) { Seed(seed); }

  void Seed(std::uint64_t seed);

  // A uniformly distributed integer from 0 to n - 1; n must be at least 1.
  int Below(int n);

 private:
  std::uint64_t Next();

  std::array<std::uint64_t, 4> state_{};
};

// The program's one generator: seeded once at start-up, drawn from everywhere.
void SeedRandom(std::uint64_t seed);
int RandomBelow(int n);
