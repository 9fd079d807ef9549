// Fuzzes the headless runner's script reader, with the game's vocabulary: any bytes are read
// without a crash or a hang. A script that is read gives actions (lines in the game's terms among
// them, each of a row of the table) whose fields are in the ranges the runner works with, on lines
// in order (a click is three actions of one line) that lie within the input; written out again,
// one action a line, it reads back as the same actions. A script that is refused names a line of
// the input and says what is wrong in one line of printable text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/script.h"
#include "platform/host.h"
#include "shell/script_vocabulary.h"

namespace {

// The names `key` takes besides a printable character.
constexpr std::string_view KeyNames[] = {
    "enter", "escape", "backspace", "tab",      "space",  "up",     "down", "left", "right",
    "home",  "end",    "pageup",    "pagedown", "insert", "delete", "f1",   "f2",   "f3",
    "f4",    "f5",     "f6",        "f7",       "f8",     "f9",     "f10"};

// How far off the screen a pointer position may lie.
constexpr int FarOff = 100000;
constexpr std::int64_t Day = 24LL * 3600 * 1000;

[[noreturn]] void Fail(const char* what, int line) {
  std::fprintf(stderr, "%s (line %d)\n", what, line);
  std::abort();
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// A text as the reader leaves it: not empty, within one line, with no blank at either end.
bool IsRestOfLine(const std::string& text) {
  return !text.empty() && text.find('\n') == std::string::npos && !IsBlank(text.front()) &&
         !IsBlank(text.back());
}

// The codes of a key or a typed text: a key without a character as 0 and its scan code, a control
// key alone, a text without the control characters below 32.
bool KeysInRange(const std::vector<int>& keys) {
  if (keys.empty()) return false;
  if (keys[0] == 0) return keys.size() == 2 && keys[1] >= 59 && keys[1] <= 83;
  if (keys.size() == 1 && (keys[0] == 8 || keys[0] == 9 || keys[0] == 13 || keys[0] == 27)) {
    return true;
  }
  return std::all_of(keys.begin(), keys.end(), [](int key) { return key >= 32 && key <= 255; });
}

void CheckAction(const Action& a) {
  switch (a.kind) {
    case ActionKind::Move:
      if (a.x < -FarOff || a.x > FarOff || a.y < -FarOff || a.y > FarOff) {
        Fail("a move off the range", a.line);
      }
      break;
    case ActionKind::Press:
    case ActionKind::Release:
      if (a.buttons != LeftButton && a.buttons != RightButton) Fail("not one button", a.line);
      break;
    case ActionKind::Keys:
      if (!KeysInRange(a.keys)) Fail("key codes out of range", a.line);
      break;
    case ActionKind::Wait:
      if (a.ms < 0 || a.ms > Day) Fail("a wait out of range", a.line);
      if (a.atOnce) Fail("a wait at once", a.line);
      break;
    case ActionKind::Await:
      if (a.atOnce) Fail("an await at once", a.line);
      [[fallthrough]];
    case ActionKind::Shot:
      if (!IsRestOfLine(a.text)) Fail("a text that is not the rest of its line", a.line);
      break;
    case ActionKind::Pixel:
      if (a.x < 0 || a.x > 639 || a.y < 0 || a.y > 479 || a.colour < 0 || a.colour > 15) {
        Fail("a pixel off the screen or the palette", a.line);
      }
      break;
    case ActionKind::Symbol: {
      const ScriptLine* line = LineOf(a);
      if (line == nullptr) Fail("a line in the game's terms of no row of the table", a.line);
      if (!line->inRange(a.args)) Fail("a line in the game's terms out of its ranges", a.line);
      break;
    }
    default:
      Fail("an action of no kind", a.line);
  }
}

// One action as a script line.
std::string Written(const Action& a) {
  std::string line = a.atOnce ? "!" : "";
  const std::string button = a.buttons == LeftButton ? "left" : "right";
  switch (a.kind) {
    case ActionKind::Move:
      return line + "move " + std::to_string(a.x) + " " + std::to_string(a.y);
    case ActionKind::Press:
      return line + "press " + button;
    case ActionKind::Release:
      return line + "release " + button;
    case ActionKind::Keys:
      for (const std::string_view name : KeyNames) {
        if (KeyCodes(name) == a.keys) return line + "key " + std::string(name);
      }
      line += "type ";
      for (const int key : a.keys) line += static_cast<char>(key);
      return line;
    case ActionKind::Wait:
      return line + "wait " + std::to_string(a.ms);
    case ActionKind::Await:
      return line + "await " + a.text;
    case ActionKind::Shot:
      return line + "shot " + a.text;
    case ActionKind::Pixel:
      return line + "pixel " + std::to_string(a.x) + " " + std::to_string(a.y) + " " +
             std::to_string(a.colour);
    case ActionKind::Symbol:
      return line + LineOf(a)->write(a.args);
  }
  return line;
}

// The fields an action of its kind has (a click's press and release keep its position).
bool SameAction(const Action& a, const Action& b) {
  if (a.kind != b.kind || a.atOnce != b.atOnce) return false;
  switch (a.kind) {
    case ActionKind::Move:
      return a.x == b.x && a.y == b.y;
    case ActionKind::Press:
    case ActionKind::Release:
      return a.buttons == b.buttons;
    case ActionKind::Keys:
      return a.keys == b.keys;
    case ActionKind::Wait:
      return a.ms == b.ms;
    case ActionKind::Await:
    case ActionKind::Shot:
      return a.text == b.text;
    case ActionKind::Pixel:
      return a.x == b.x && a.y == b.y && a.colour == b.colour;
    case ActionKind::Symbol:
      return a.symbol == b.symbol && a.args == b.args;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  // Lines as the reader counts them: a last line needs no newline.
  const int lines = static_cast<int>(std::count(source.begin(), source.end(), '\n')) +
                    (source.empty() || source.back() == '\n' ? 0 : 1);

  const auto script = ReadScript(source, &GameVocabulary());
  if (!script) {
    const ScriptError& error = script.Why();
    if (error.line < 1 || error.line > lines)
      Fail("refused on a line not in the input", error.line);
    if (error.message.empty()) Fail("refused without a message", error.line);
    for (const char c : error.message) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == 0x7f) Fail("a control character in the message", error.line);
    }
    // The message quotes at most one word of the line, at most four bytes for each of its bytes.
    if (error.message.size() > 80 + 4 * size) Fail("a message out of all proportion", error.line);
    return 0;
  }

  int previous = 0;
  for (const Action& action : script->actions) {
    if (action.line < previous || action.line < 1 || action.line > lines) {
      Fail("an action on a line out of order or not in the input", action.line);
    }
    previous = action.line;
    CheckAction(action);
  }

  // Written out one action a line, the script reads back as the same actions on lines 1, 2, ...
  std::string written;
  for (const Action& action : script->actions) written += Written(action) + "\n";
  const auto reread = ReadScript(written, &GameVocabulary());
  if (!reread) Fail(("written out, refused: " + reread.Why().message).c_str(), reread.Why().line);
  if (reread->actions.size() != script->actions.size()) Fail("written out, a different count", 0);
  for (std::size_t i = 0; i < script->actions.size(); ++i) {
    const Action& read = reread->actions[i];
    if (!SameAction(read, script->actions[i]) || read.line != static_cast<int>(i) + 1) {
      Fail("written out, a different action", script->actions[i].line);
    }
  }
  return 0;
}
