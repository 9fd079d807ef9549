// Codes packed into machine words, for scoring one guess against many codes quickly.
#pragma once

#include <cstdint>

#include "code.h"

// Positions 1 to holes as four bits each, position 1 in the lowest bits; unused positions are 0.
// Colour counts as six bits for each colour 1 to 10, colour 1 in the lowest bits.
struct PackedCode {
  std::uint64_t pegs = 0;
  std::uint64_t counts = 0;
};

namespace packed {

// The lowest bit of every six-bit count lane, and the guard bit above each lane's value.
constexpr std::uint64_t LaneLow = 0x041041041041041ull;
constexpr std::uint64_t LaneGuard = LaneLow << 5;
constexpr int LastLaneShift = 6 * (MaxColours - 1);

// The lowest bit of the nibble of each position 1 to holes.
constexpr std::uint64_t HoleBits(int holes) {
  std::uint64_t bits = 0;
  for (int i = 0; i < holes; ++i) bits |= std::uint64_t{1} << (4 * i);
  return bits;
}

inline PackedCode Pack(const Code& code, int holes) {
  PackedCode result;
  for (int i = 1; i <= holes; ++i) {
    const auto colour = static_cast<std::uint64_t>(code[i]);
    result.pegs |= colour << (4 * (i - 1));
    result.counts += std::uint64_t{1} << (6 * (colour - 1));
  }
  return result;
}

inline Code Unpack(std::uint64_t pegs, int holes) {
  Code code;
  for (int i = 1; i <= holes; ++i) code[i] = static_cast<std::int8_t>((pegs >> (4 * (i - 1))) & 15);
  return code;
}

// The lowest bit of each of the ten nibbles: multiplying by it sums every nibble into the tenth.
constexpr std::uint64_t NibbleLow = 0x1111111111ull;

// Positions 1 to holes where the two codes hold different colours. The count is a sum of
// nibbles by multiplication rather than std::popcount, which is a library call on processors
// without the instruction; no partial sum exceeds 10, so no nibble carries into the next.
inline int Differing(std::uint64_t first, std::uint64_t second, std::uint64_t holeBits) {
  std::uint64_t differ = first ^ second;
  differ |= differ >> 1;
  differ |= differ >> 2;
  return static_cast<int>((((differ & holeBits) * NibbleLow) >> 36) & 15);
}

// Positions where the two codes hold the same colour.
inline int Blacks(std::uint64_t first, std::uint64_t second, int holes, std::uint64_t holeBits) {
  return holes - Differing(first, second, holeBits);
}

// Blacks and whites together: for each colour, the smaller of its counts in the two codes.
inline int Pins(std::uint64_t first, std::uint64_t second) {
  // Lane by lane 32 + first - second, which never borrows from the next lane; the guard bit
  // survives exactly where first >= second.
  const std::uint64_t firstAtLeast = (((first | LaneGuard) - second) & LaneGuard) >> 5;
  const std::uint64_t takeSecond = firstAtLeast * 31;
  const std::uint64_t smaller = (second & takeSecond) | (first & ~takeSecond);
  // Multiplying by LaneLow sums every lane into the last one; no partial sum exceeds 10.
  return static_cast<int>(((smaller * LaneLow) >> LastLaneShift) & 63);
}

}  // namespace packed
