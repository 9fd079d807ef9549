// The game, whichever host it runs on: the main program and the main loop on the menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The menu item being run, 1 to 7.
extern std::uint8_t MenuChoice;

// Runs the game with its command-line arguments (those after the program's name) on the host
// already set with SetHost. It never returns: every way out ends the program through Halt.
[[noreturn]] void RunGame(const std::vector<std::string>& args);

// The difficulty screen for MenuChoice, then the board of the size chosen.
void PrepareBoard(std::int8_t& holes, std::int8_t& colours);

// The preparation of one menu item, its game mode, and the wait for the right button.
void RunMenuItem(std::uint8_t item);
