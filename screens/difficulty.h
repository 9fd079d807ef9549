// The difficulty screen: a 10 x 10 grid of boxes on which one click picks the number of holes (the
// column) and of colours (the row) of the game.
#pragma once

#include <cstdint>

#include "screens/session.h"

// Draws the grid for the menu item about to be played and waits for a click on a selectable box:
// sizes from 2 to 10 holes and colours, and for the items that run strategy 1 (2 and 4) only
// those whose list of every code stays small enough. Returns with the pointer hidden.
void ChooseDifficulty(const Session& session, std::uint8_t menuItem, std::int8_t& holes,
                      std::int8_t& colours);
