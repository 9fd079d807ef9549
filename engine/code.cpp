// Random secrets and colour orders, and the scoring of one code against another.
#include "code.h"

#include <algorithm>

Code MakeSecret(int holes, int colours, const RandomDraw& random) {
  Code code;
  for (int i = 1; i <= holes; ++i) code[i] = static_cast<std::int8_t>(random(colours) + 1);
  return code;
}

Answer ScoreGuess(const Code& first, const Code& second, int holes) {
  // Pegs that are not black pair up colour by colour: the whites of a colour are the smaller of
  // its counts among the non-black pegs of the two codes, that is the first code's count less
  // what it has over the second's. Colours, markers included, are < 16.
  std::array<std::int8_t, 16> surplus{};
  int blacks = 0;
  for (int i = 1; i <= holes; ++i) {
    assert(first[i] >= 0 && first[i] < 16 && second[i] >= 0 && second[i] < 16);
    if (first[i] == second[i]) {
      ++blacks;
    } else {
      ++surplus[first[i]];
      --surplus[second[i]];
    }
  }
  // Each colour's surplus is taken once, at its first non-black peg of the first code.
  int over = 0;
  for (int i = 1; i <= holes; ++i) {
    std::int8_t& colour = surplus[first[i]];
    if (first[i] != second[i] && colour > 0) {
      over += colour;
      colour = 0;
    }
  }
  const int whites = holes - blacks - over;
  return Answer{static_cast<std::int8_t>(blacks), static_cast<std::int8_t>(whites)};
}

ColourOrder MakeColourOrder(int colours, const RandomDraw& random) {
  const int r = random(colours);
  ColourOrder order;
  for (int i = 1; i <= colours; ++i) order[i] = static_cast<std::int8_t>((r + i) % colours + 1);
  return order;
}

bool SameCode(const Code& first, const Code& second, int holes) {
  for (int i = 1; i <= holes; ++i) {
    if (first[i] != second[i]) return false;
  }
  return true;
}

std::int64_t CodeCount(int holes, int colours) {
  std::int64_t count = 1;
  for (int i = 0; i < holes; ++i) count *= colours;
  return count;
}

bool Strategy1Allows(int holes, int colours) {
  return CodeCount(holes, colours) <= MaxStrategy1Codes;
}
