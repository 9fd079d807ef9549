// The difficulty screen: a 10 x 10 grid of boxes on which one click picks the number of holes (the
// column) and of colours (the row) of the game.
#pragma once

#include "engine/code.h"
#include "screens/menu.h"
#include "screens/session.h"

// Draws the grid for the menu item about to be played and waits for a click on a selectable box:
// sizes from 2 to 10 holes and colours, and for the items that run strategy 1 (2 and 4) only
// those whose list of every code stays small enough. Returns the box's column as the holes and
// its row as the colours, with the pointer hidden.
GameSize ChooseDifficulty(const Session& session, MenuItem menuItem);
