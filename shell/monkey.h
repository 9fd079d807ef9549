// Random play for the headless runner: a stream of pointer moves, clicks, drags, right presses
// and keys, aimed most of the time at the controls of the screen at hand, so that a run goes
// deep into every activity of the menu. The same seed gives the same run.
#pragma once

#include <cstdint>
#include <memory>

#include "shell/script_player.h"

std::unique_ptr<ActionSource> MakeMonkey(std::uint64_t seed);
