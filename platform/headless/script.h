// The headless runner's scripts: one action a line, read and checked in full before the program
// starts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/shown_screen.h"

enum class ActionKind {
  Move,     // x, y
  Press,    // buttons: the button
  Release,  // buttons: the button
  Keys,     // keys: the codes delivered, special keys as 0 and their scan code
  Wait,     // ms: the next action waits that long
  Await,    // text: the next action waits until a drawn text contains it
  Shot,     // text: the PNG file
  Pixel,    // x, y, colour
  Symbol,   // symbol, args: an action named in the game's terms, made into pointer actions when
            // it comes next, with the geometry of the screen shown then
};

// The actions named in the game's terms, with their arguments.
enum class Symbol {
  Menu,     // choose menu N: the menu's item N (1 to 7)
  Monitor,  // choose monitor colour|mono: args[0] 1 for colour
  Size,     // choose size H C: the difficulty screen's box of H holes and C colours
  Count,    // count N: the digits of N on the count pad, then OK
  Drag,     // drag colour K to hole H [row R]: args K, H, R (-1: the row being entered)
  Pin,      // pin black|white: args[0] 1 for black
  Title,    // title: the board's title button
};

struct Action {
  ActionKind kind = ActionKind::Move;
  int line = 0;
  bool atOnce = false;  // written with "!": takes effect at the very next read
  int x = 0;
  int y = 0;
  int buttons = 0;
  int colour = 0;
  std::int64_t ms = 0;
  std::vector<int> keys;
  std::string text;
  Symbol symbol = Symbol::Menu;
  std::array<int, 3> args{};
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct Script {
  std::vector<Action> actions;
};

// Reads a whole script; the first line it cannot read is the error.
Result<Script, ScriptError> ReadScript(std::string_view source);

// Where a script stands when a symbolic line comes next: the screen last announced and the row
// the code entry last started on (-1: none yet).
struct ScriptPlace {
  const ShownScreen& screen;
  int entryRow;
};

// Makes a symbolic line into the pointer's actions with the geometry of the screen shown, or
// says in `error` why it cannot be done there. The game's shell gives the one that knows its
// screens.
using SymbolResolver = std::function<std::optional<std::vector<Action>>(
    const Action& symbolic, const ScriptPlace& place, std::string& error)>;

// The codes of one key by its script name ("enter", "f1", "a", ...): none for an unknown name.
std::optional<std::vector<int>> KeyCodes(std::string_view name);
