// Codes of coloured pegs, the answers that guesses earn, and the tables a game keeps of them.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <functional>
#include <vector>

constexpr int MinHoles = 2;
constexpr int MaxHoles = 10;
constexpr int MinColours = 2;
constexpr int MaxColours = 10;

// The strategy-1 modes offer only the sizes whose candidate list has at most this many codes.
constexpr std::int64_t MaxStrategy1Codes = 19683;

// A code of pegs in positions 1 to MaxHoles. Position 0 is never used, so that position k of a
// code is hole k of the board. Only positions 1 to holes carry meaning; no operation reads the
// others. A peg holds a colour number 1 to MaxColours (the scoring markers 11 to 13 exist only
// inside the scoring of partly built codes).
struct Code {
  std::array<std::int8_t, MaxHoles + 1> peg{};

  std::int8_t& operator[](int position) { return peg[position]; }
  std::int8_t operator[](int position) const { return peg[position]; }
};

// Black pins: right colour in the right hole. White pins: right colour in another hole.
struct Answer {
  std::int8_t blacks = 0;
  std::int8_t whites = 0;

  friend bool operator==(Answer, Answer) = default;
};

// The size of a game: the holes of a code and the colours of its pegs.
struct GameSize {
  std::uint8_t holes = 4;
  std::uint8_t colours = 6;
};

// The order in which the consistent-code search tries colours: entries 1 to colours hold every
// colour number once; entry 0 and the entries beyond colours are never read.
struct ColourOrder {
  std::array<std::int8_t, MaxColours + 1> colour{};

  std::int8_t& operator[](int place) { return colour[place]; }
  std::int8_t operator[](int place) const { return colour[place]; }
};

// Entries by attempt number 1, 2, ...; entry 0 is never used. The table grows with the run, so a
// run that needs more attempts than a fixed table would hold never writes past its end. The
// first InPlace attempts are held in the table itself, so that a game of up to that many
// attempts never goes to the heap for them.
template <class Entry>
class ByAttempt {
 public:
  static constexpr int InPlace = 20;

  // The entry of an attempt, for writing; the table grows to hold it.
  Entry& At(int attempt) {
    assert(attempt >= 1);
    if (attempt > attempts_) {
      if (attempt > InPlace) more_.resize(attempt - InPlace);
      attempts_ = attempt;
    }
    return attempt <= InPlace ? inPlace_[attempt] : more_[attempt - InPlace - 1];
  }

  // The entry of an attempt already written.
  const Entry& operator[](int attempt) const {
    assert(attempt >= 1 && attempt <= attempts_);
    return attempt <= InPlace ? inPlace_[attempt] : more_[attempt - InPlace - 1];
  }

  // The highest attempt the table has room for (0 when empty).
  int Attempts() const { return attempts_; }

 private:
  std::array<Entry, InPlace + 1> inPlace_{};
  std::vector<Entry> more_;
  int attempts_ = 0;
};

// The guess of each attempt.
using GuessTable = ByAttempt<Code>;

// The answer to each attempt.
using AnswerLog = ByAttempt<Answer>;

// The random number service: a uniformly distributed integer from 0 to n - 1 for n >= 1. The
// engine draws through it and never seeds it; the program seeds its generator once.
using RandomDraw = std::function<int(int n)>;

// A code with a random colour 1 to colours in each position 1 to holes; all colours^holes codes
// are equally likely. Position 1 is drawn first.
Code MakeSecret(int holes, int colours, const RandomDraw& random);

// Scores two codes against each other over positions 1 to holes. The answer does not depend on
// which code is first; by convention the guess is first.
Answer ScoreGuess(const Code& first, const Code& second, int holes);

// A random rotation of the colours in their natural cyclic order: 2, 3, ..., colours, 1 when the
// draw is 0, up to 1, 2, ..., colours when it is colours - 1.
ColourOrder MakeColourOrder(int colours, const RandomDraw& random);

// Positions 1 to holes of both codes agree.
bool SameCode(const Code& first, const Code& second, int holes);

// colours^holes, the number of different codes of a size.
std::int64_t CodeCount(int holes, int colours);

// The size is one that the strategy-1 modes offer: its list holds at most MaxStrategy1Codes codes.
bool Strategy1Allows(int holes, int colours);
