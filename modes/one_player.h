// Menu item 1: the computer hides a code and the user breaks it on the board, in at most 24
// tries; and the pieces other modes reuse: the game itself and the jingle.
#pragma once

#include <cstdint>

#include "engine/code.h"
#include "screens/board.h"
#include "screens/session.h"

// One game on the board already drawn: a fresh secret, the user's guesses row by row (rows
// reused from the 13th try, emptied first), each answered with pins, until the code is found,
// 24 tries are made, or the title button is down right after an answer. The secret is uncovered
// at the end. Returns the last answer.
Answer PlayOneGame(const Session& session, const Board& board, std::int8_t& tries);

// The whole mode: its prompt, one game, the jingle and the result on the notice line.
void OnePlayerGame(const Session& session, const Board& board);

// The sweep before a result: 700 Hz down to 500, then up to 800, a step every speed div 4 ms.
void PlayJingle(std::int16_t speed);

// The jingle, then "Found in" and the count on the notice line.
void JingleFoundIn(std::int8_t tries, std::int16_t speed);
