// The comparison table of the two strategies: the secret of the game just played, each
// strategy's tries and time and their running averages, the game's number and the Stop box.
#pragma once

#include <cstdint>
#include <string>

#include "screens/board.h"

// The screen's first part: sets `boardLeft` so that the secret row stands right of its label,
// confines the pointer to the Stop corner, clears the screen and writes the label and the two
// strategy titles.
void DrawComparisonHeader(std::int16_t& boardLeft, std::uint8_t holes);

// The five frames, each of twelve lines in random colours, "Stop", "Game  number" and the size.
void DrawComparisonFrame(std::uint8_t holes, std::uint8_t colours);

// The four row labels of each strategy's panel.
void DrawComparisonLabels();

// Clears the screen and draws the whole table without figures; returns the board of the secret
// row, its left edge where DrawComparisonHeader puts it.
Board DrawComparisonScreen(std::uint8_t holes, std::uint8_t colours);

// Replaces the figures of the table with these texts, formatted by the caller. Suffix 1 is
// strategy 1 (the left panel), 2 strategy 2 (the right one).
void ShowComparisonLine(const std::string& avgTries1, const std::string& avgTries2,
                        const std::string& avgTime1, const std::string& avgTime2,
                        const std::string& time1, const std::string& time2,
                        const std::string& tries1, const std::string& tries2,
                        const std::string& game);

// True when the left button is down with the pointer in the Stop box (552-627, 412-467, ends
// included). A single read that never waits: the series polls it once between two games.
bool StopButtonHit();
