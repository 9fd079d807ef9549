// The game, whichever host it runs on: the main program and the main loop on the menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screens/board.h"
#include "screens/menu.h"
#include "screens/session.h"

// Runs the game with its command-line arguments (those after the program's name) on the host
// already set with SetHost. It never returns: every way out ends the program through Halt.
[[noreturn]] void RunGame(const std::vector<std::string>& args);

// The difficulty screen for the menu item, then the board of the size chosen.
Board PrepareBoard(const Session& session, MenuItem menuItem);

// The preparation of one menu item, its game mode, and the wait for the right button; nothing for
// "Quit to DOS".
void RunMenuItem(const Session& session, MenuItem item);
