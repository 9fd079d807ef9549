// Start-up: everything from the fonts to the monitor-type screen, and its failures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screens/session.h"

// The cards' options read from the game's arguments (those after the program's name); then the
// fonts installed, the drivers and fonts linked, the random seed, graphics opened, the palette,
// the calibration, the intro and the monitor type, in this order. Returns what they read,
// measured and chose: the session of this run.
Session SetUp(const std::vector<std::string>& args);

// A driver or font could not be linked: its name and the library's message on the text screen,
// exit code 1.
[[noreturn]] void AbortStartUp(const char* name);

// Opens graphics with auto-detection and allocates ImageBuffer; on failure writes "Graphics
// error:" and the reason, waits for Enter when someone can press it, and ends with code 1.
void StartGraphics();
