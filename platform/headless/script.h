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
  Symbol,   // symbol, args: a line of the program's vocabulary (its row there and its numbers),
            // made into pointer actions when it comes next, with the geometry of the screen shown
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
  int symbol = 0;  // the row of the program's vocabulary; what it means is the program's
  std::array<int, 3> args{};
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct Script {
  std::vector<Action> actions;
};

// The lines a program adds to the script's language, in its own terms ("choose menu 2"): a line
// that begins with one of its words is read into a symbolic action, the row of the vocabulary
// that names the line and its numbers. The script reader knows no such line of its own.
class ScriptVocabulary {
 public:
  virtual ~ScriptVocabulary() = default;
  // Whether a line that begins with `command` is one of the vocabulary's.
  virtual bool Knows(std::string_view command) const = 0;
  // The rest of a line that begins with `command`, one it knows, into `action`'s symbol and args;
  // or what is wrong with it.
  virtual Result<Done> Read(std::string_view command, std::string_view rest,
                            Action& action) const = 0;
};

// Reads a whole script; the first line it cannot read is the error. Without a vocabulary a line
// in a program's terms is an unknown action, as any unknown word is.
Result<Script, ScriptError> ReadScript(std::string_view source,
                                       const ScriptVocabulary* vocabulary = nullptr);

// For a vocabulary's readers: the first word of `text`, taken off it with the blanks around it;
// and a word as a whole number in min..max, nothing else.
std::string_view TakeScriptWord(std::string_view& text);
std::optional<std::int64_t> ScriptNumber(std::string_view word, std::int64_t min, std::int64_t max);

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
