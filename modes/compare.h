// Menu item 4: many random games played silently by both strategies, with their tries and
// times and the running averages.
#pragma once

#include <cstdint>

#include "engine/code.h"
#include "screens/comparison.h"
#include "screens/session.h"

// The running totals of a series, all 0 at its start; times in hundredths of a second.
struct ComparisonSums {
  std::int32_t tries1 = 0;
  std::int32_t tries2 = 0;
  std::int32_t time1 = 0;
  std::int32_t time2 = 0;
};

// Asks for the number of games, draws the comparison table and plays the games, each against a
// fresh secret with strategy 1 and then strategy 2, until the count is reached or the left button
// is held on Stop as a game ends; then a short tone. The right button during strategy 2's search
// ends the program.
void CompareStrategies(const Session& session, GameSize size);

// Adds game number `game` (1 for the first) to the sums and writes its figures and the new
// averages into the table, rewriting only those that differ from what the table has `shown`.
void UpdateComparison(std::int16_t game, std::int8_t tries1, std::int8_t tries2, std::int32_t time1,
                      std::int32_t time2, ComparisonSums& sums, ComparisonShown& shown);
