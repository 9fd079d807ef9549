// The drivers and fonts held in the program, in the order start-up hands them to the library.
#pragma once

#include <array>

struct LinkedItem {
  bool isFont;
  const void* image;
  const char* name;  // as a failure message names it
};

extern const std::array<LinkedItem, 13> LinkedItems;

// Registers every item in order and stops at the first that fails: returns its name, or null
// when all are linked. Fonts other than the standard four need InstallUserFont first.
const char* LinkGraphicsItems();
