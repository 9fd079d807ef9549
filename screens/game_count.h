// The game-count screen: a column of digit boxes and "Ok", on which the user builds the number
// of games to play.
#pragma once

#include <cstdint>
#include <string>

#include "screens/session.h"

// Clears the screen and draws the column of eleven boxes (the digits 0 to 9 and "Ok"), their
// labels and the two lines of the question; confines the pointer to the column.
void DrawCountPad(const std::string& line1, const std::string& line2);

// Draws the screen, lets the user click digits (a number past 32767 starts again from 0) and
// returns the number shown when "Ok" is clicked, 0 when no digit was. Leaves the pointer hidden
// and confined to the column.
std::int16_t AskGameCount(const Session& session, const std::string& line1,
                          const std::string& line2);
