// The runner's lines in the game's terms ("choose menu 2", "drag colour 3 to hole 2", "pin black")
// made into the pointer's actions, with the places the screens give for each choice.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/headless/runner.h"
#include "platform/host.h"
#include "platform/result.h"

// The actions of a symbolic line on the screen where the script stands: a click is a move, a
// press and a release of the left button; a drag a move to the colour column, a press, a move
// halfway, a move onto the hole and a release. Nothing, and why in `error`, when the line does
// not fit the screen (a pin with no board shown, a hole the board has not).
std::optional<std::vector<Action>> ResolveSymbol(const Action& symbolic, const ScriptPlace& place,
                                                 std::string& error);

// A place of a screen, named as --where takes it, where a test looks: on the board "row R hole K"
// (a point of the peg there, clear of its letter) and "row R pin I" (a point of the pin there,
// clear of the empty hole's centre); "prompt", the prompt line, on any screen; "number" on the
// count pad (the number entered) and the comparison (the game's number); "pixel X Y", that pixel
// of any screen. Its rectangle, a point being one pixel; or what is wrong.
Result<ScreenRect> ResolvePlace(const ShownScreen& screen, const std::string& place);

// --where: a line in the game's terms as the pointer's actions it stands for on the screen, or a
// place of the screen.
Result<WhereAnswer> TellWhere(const std::string& screen, const std::string& line);
