// Menu item 6: two players break random codes in turn; the lower total of tries wins. A second
// player called "Computer" is the computer itself.
#pragma once

#include <cstdint>

#include "screens/board.h"
#include "screens/names.h"
#include "screens/session.h"

// The whole match on the board already drawn: cycles of the first player's game and
// the second player's (or the computer's, breaking a code the first player hides), until a left
// click on the title button after a cycle; then the result.
void PlayMatch(const Session& session, const Board& board, const PlayerNames& names);

// Empties guess rows 1 to 12, in that order.
void ClearAllRows(const Board& board);

// The closing tune, started in the background, and the result on the notice line. The names are
// a copy: a tie shortens them until its notice fits the screen.
void ShowMatchResult(int total1, int total2, PlayerNames names);

// Takes the last character off both names; an empty name stays empty.
void ShortenNames(PlayerNames& names);
