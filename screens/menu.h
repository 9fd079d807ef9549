// The main menu: seven boxes beside the names of the game's activities, under the title banner.
#pragma once

#include <cstdint>

#include "screens/session.h"

// Draws the menu and waits for a click on one of its boxes; returns the item, 1 for the top box
// to 7 ("Quit to DOS") for the bottom one. Returns with the pointer hidden and the hand cursor
// set.
std::uint8_t ChooseMenuItem(const Session& session);
