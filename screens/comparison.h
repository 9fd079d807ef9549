// The comparison table of the two strategies: the secret of the game just played, each
// strategy's tries and time and their running averages, the game's number and the Stop box.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/code.h"
#include "platform/graphics.h"
#include "screens/board.h"
#include "screens/session.h"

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

// What the table shows, so that a game rewrites only the characters and pegs that changed: the
// texts of the last line, in the order they are drawn (the left panel's tries, time, average
// tries and average time, the right panel's, then the game's number; empty before the first
// line), the characters each draws, and the secret in the row. Starts as a table with nothing in
// it.
struct ComparisonShown {
  bool lineShown = false;
  std::array<std::string, 9> figures;
  std::array<std::vector<PlacedCharacter>, 9> characters;
  // Where each figure's characters draw, all together.
  std::array<TextArea, 9> inks{};
  bool secretShown = false;
  Code secret;
  // Each colour's peg on the row's box, as drawn the first time (on a colour monitor).
  std::array<std::vector<std::uint8_t>, MaxColours + 1> pegs;
};

// As ShowComparisonLine, but writes only the figures that differ from those `shown` (every one
// the first time), and of those only the characters that are new or move: it erases where the
// characters that go reach, and draws again every character that reaches into what was erased.
// Records the new figures in `shown`. The screen, the drawing state and the texts the text
// listener hears afterwards are ShowComparisonLine's, but for the figures that stay.
void ShowComparisonChanges(ComparisonShown& shown, std::string_view avgTries1,
                           std::string_view avgTries2, std::string_view avgTime1,
                           std::string_view avgTime2, std::string_view time1,
                           std::string_view time2, std::string_view tries1, std::string_view tries2,
                           std::string_view game);

// As DrawSecretRow(session, board, secret, SecretRowShows::Pegs), but draws only the pegs that
// differ from the secret `shown` (the whole row the first time); records the new secret in `shown`.
// The screen and the drawing state afterwards are DrawSecretRow's.
void ShowComparisonSecret(const Session& session, const Board& board, ComparisonShown& shown,
                          const Code& secret);

// True when the left button is down with the pointer in the Stop box (552-627, 412-467, ends
// included). A single read that never waits: the series polls it once between two games.
bool StopButtonHit();
