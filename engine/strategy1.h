// Strategy 1: elimination from the list of every code.
#pragma once

#include <cstdint>
#include <vector>

#include "code.h"
#include "packed.h"
#include "strategy.h"

// Every code that still agrees with the answers so far, in descending order read as numbers of
// `holes` digits with position 1 the most significant: colours, ..., colours first and 1, ..., 1
// last. Filtering keeps the order of the survivors, so the head is always the greatest of them.
struct CandidateList {
  std::vector<PackedCode> codes;
  int holes = 0;

  bool Empty() const { return codes.empty(); }
  Code Head() const { return packed::Unpack(codes.front().pegs, holes); }
};

// The list of all colours^holes codes. Throws std::bad_alloc when memory for it cannot be had.
CandidateList BuildCandidates(int holes, int colours);

// Removes every code that scores differently from `answer` against `guess`.
void FilterCandidates(CandidateList& list, const Code& guess, Answer answer, int holes);

// Empties the list and gives its memory back.
void FreeCandidates(CandidateList& list);

// Plays strategy 1 from the first guess `first` until the secret is found; returns the tries,
// the final all-black guess included. Each answer is handed to hooks->Turn.
int PlayStrategy1(int holes, int colours, const Code& secret, const Code& first,
                  StrategyHooks* hooks = nullptr);

// The ways the filtering can go. Both keep the same codes, sixteen at a time in byte lanes; they
// differ in speed: Portable in plain arrays on every machine, Sse2 in SSE2 registers on x86-64
// (and on the page, in WebAssembly's 128-bit SIMD, onto which emscripten maps them).
enum class FilterPath { Portable, Sse2 };

// The paths that this build and this processor can run, the fastest last. PlayStrategy1 takes
// the fastest.
std::vector<FilterPath> RunnableFilterPaths();

// PlayStrategy1 along the given path, which must be runnable.
int PlayStrategy1By(FilterPath path, int holes, int colours, const Code& secret, const Code& first,
                    StrategyHooks* hooks = nullptr);

// The silent run: a random first guess, then PlayStrategy1. Never looks at the mouse.
int RunStrategy1(int holes, int colours, const Code& secret, const RandomDraw& random);
