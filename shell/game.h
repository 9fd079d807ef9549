// The game, whichever host it runs on.
#pragma once

#include <string>
#include <vector>

// Runs the game with its command-line arguments (those after the program's name) on the host
// already set with SetHost. It never returns: every way out ends the program through Halt.
[[noreturn]] void RunGame(const std::vector<std::string>& args);
