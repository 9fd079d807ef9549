// Menu items 2 and 3: the user hides a code in the secret row and the computer breaks it on the
// board with strategy 1 or 2.
#pragma once

#include <cstdint>

#include "screens/board.h"
#include "screens/session.h"

void ComputerPlays(const Session& session, const Board& board, std::uint8_t strategy);
