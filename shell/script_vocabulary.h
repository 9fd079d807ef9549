// The script's lines in the game's terms ("choose menu 2", "drag colour 3 to hole 2", "pin
// black"), in one table: a row for each line, with its words, its reader of the rest of the line,
// the check of its numbers' ranges, how it is written, and the screen it needs with the pointer's
// actions it stands for there. A new line is a new row.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/script.h"
#include "platform/result.h"
#include "platform/shown_screen.h"

// A line's numbers, as a symbolic action keeps them.
using SymbolArgs = std::array<int, 3>;

// The rest of a line after its words, for a row's reader: taken word by word, with the word taken
// last kept for a message.
class LineRest {
 public:
  explicit LineRest(std::string_view text) : text_(text) {}
  // The next word, taken off; empty at the end.
  std::string_view Word();
  // The next word as a whole number in low..high, taken off; nothing when it is none.
  std::optional<int> Number(int low, int high);
  std::string_view Last() const { return last_; }
  // What is left, without blanks at its ends.
  std::string_view Text() const { return text_; }

 private:
  std::string_view text_;
  std::string_view last_;
};

// A row of the table: one line in the game's terms.
struct ScriptLine {
  // The line's first word, and the word after it that tells the command's lines apart (empty
  // when the command has this line only).
  std::string_view command;
  std::string_view word;
  // The line's numbers from the rest of the line after its words, or what is wrong with them; a
  // line that goes on after all it takes is refused by the table, which writes the line read.
  Result<SymbolArgs> (*read)(LineRest& rest);
  // Whether numbers are ones that `read` gives: the ranges the screens have.
  bool (*inRange)(const SymbolArgs& args);
  // The line as it is written, which reads back as the same numbers.
  std::string (*write)(const SymbolArgs& args);
  // The screen the line plays on, and the pointer's actions it stands for there, or why it cannot
  // be done there.
  ScreenKind screen;
  Result<std::vector<Action>> (*expand)(const SymbolArgs& args, const ScriptPlace& place);
};

// The table, a symbolic action's `symbol` being its row.
std::span<const ScriptLine> ScriptLines();

// The row of a symbolic action; none for a row the table has not.
const ScriptLine* LineOf(const Action& symbolic);

// The table as the script reader's vocabulary.
const ScriptVocabulary& GameVocabulary();

// The actions of a symbolic line on the screen where the script stands: a click is a move, a
// press and a release of the left button; a drag a move to the colour column, a press, a move
// halfway, a move onto the hole and a release. Nothing, and why in `error`, when the line does
// not fit the screen (a pin with no board shown, a hole the board has not).
std::optional<std::vector<Action>> ResolveSymbol(const Action& symbolic, const ScriptPlace& place,
                                                 std::string& error);
