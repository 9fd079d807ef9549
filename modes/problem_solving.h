// Menu item 5: the user copies the guesses and answers of a game played elsewhere onto the board,
// and the computer proposes codes that agree with all of them.
#pragma once

#include "screens/board.h"
#include "screens/session.h"

// The whole mode on the board already drawn: up to 12 of the user's guesses with their answers,
// ended early by the title button; then the computer's proposals, each answered by the user,
// until one is answered all black (the code goes into the secret row, the jingle and "Found in"
// follow, the user's attempts counted) or no code agrees with the answers (the notice says so).
// The right button during the search or while a guess is entered ends the program.
void ProblemSolving(const Session& session, const Board& board);
