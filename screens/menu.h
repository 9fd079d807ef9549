// The main menu: seven boxes beside the names of the game's activities, under the title banner.
#pragma once

#include <cstdint>

#include "screens/session.h"

// The items of the menu, by their number: 1 for the top box to 7 for the bottom one.
enum class MenuItem : std::uint8_t {
  OnePlayer = 1,       // "One Player : Computer chouses the colors"
  ComputerStrategy1,   // "Computer Plays : Strategy 1"
  ComputerStrategy2,   // "Computer Plays : Strategy 2"
  ComparedStrategies,  // "Compared Strategies"
  ProblemSolving,      // "Problem solving"
  Match,               // "Match"
  QuitToDos,           // "Quit to DOS"
};
constexpr int MenuItems = 7;

// Draws the menu and waits for a click on one of its boxes; returns the item of the box. Returns
// with the pointer hidden and the hand cursor set.
MenuItem ChooseMenuItem(const Session& session);
