// --where: the pointer's actions that a line in the game's terms stands for on a screen (made by
// the script's vocabulary, shell/script_vocabulary.h), or a place of a screen where a test looks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/headless/runner.h"
#include "platform/host.h"
#include "platform/result.h"

// A place of a screen, named as --where takes it, where a test looks: on the board "row R hole K"
// (a point of the peg there, clear of its letter) and "row R pin I" (a point of the pin there,
// clear of the empty hole's centre); "prompt", the prompt line, on any screen; "number" on the
// count pad (the number entered) and the comparison (the game's number); "pixel X Y", that pixel
// of any screen. Its rectangle, a point being one pixel; or what is wrong.
Result<ScreenRect> ResolvePlace(const ShownScreen& screen, const std::string& place);

// --where: a line in the game's terms as the pointer's actions it stands for on the screen, or a
// place of the screen.
Result<WhereAnswer> TellWhere(const std::string& screen, const std::string& line);
