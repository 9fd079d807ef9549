// Reading the runner's scripts.
#include "platform/headless/script.h"

#include <array>
#include <charconv>

#include "platform/host.h"
#include "platform/quoted.h"
#include "platform/result.h"

namespace {

// Turns script text into a flat list of actions, one line at a time, and stops at the first bad
// line with its number and a message. ReadScript cuts the text into lines and takes the command
// word off each. ReadAction then consumes the arguments through TakeScriptWord, ScriptNumber and
// KeyCodes, and accepts a line only when nothing is left over. Command words outside the built-in
// set go to the vocabulary, when one is given. Nothing is carried from one line to the next except
// the line count and the actions gathered so far.
struct NamedKey {
  std::string_view name;
  std::vector<int> codes;
};

// Keys with a name: those without a character arrive as 0 and their PC scan code.
const std::array<NamedKey, 25>& NamedKeys() {
  static const std::array<NamedKey, 25> keys = {{
      {"enter", {13}},       {"escape", {27}},    {"backspace", {8}},  {"tab", {9}},
      {"space", {32}},       {"up", {0, 72}},     {"down", {0, 80}},   {"left", {0, 75}},
      {"right", {0, 77}},    {"home", {0, 71}},   {"end", {0, 79}},    {"pageup", {0, 73}},
      {"pagedown", {0, 81}}, {"insert", {0, 82}}, {"delete", {0, 83}}, {"f1", {0, 59}},
      {"f2", {0, 60}},       {"f3", {0, 61}},     {"f4", {0, 62}},     {"f5", {0, 63}},
      {"f6", {0, 64}},       {"f7", {0, 65}},     {"f8", {0, 66}},     {"f9", {0, 67}},
      {"f10", {0, 68}},
  }};
  return keys;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}

// Carriage returns go too, at both ends, so a script with CRLF line ends reads the same as one
// with LF. One inside a line stays, since IsSpace does not count it as a blank.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (IsSpace(text.front()) || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (IsSpace(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The rest of a line that begins with `command`, as an action; or what is wrong with it.
Result<Action> ReadAction(std::string_view command, std::string_view rest,
                          const ScriptVocabulary* vocabulary) {
  Action action;
  // Pointer positions may lie off the screen: the confinement clamps them, as the driver would.
  constexpr std::int64_t FarOff = 100000;
  // Each call to TakeScriptWord shortens `rest`, so x must be taken before y. After both, `rest`
  // is empty only if the line held exactly two words: "10 20 30" leaves "30" and fails.
  auto point = [&]() {
    const auto x = ScriptNumber(TakeScriptWord(rest), -FarOff, FarOff);
    const auto y = ScriptNumber(TakeScriptWord(rest), -FarOff, FarOff);
    if (!x || !y || !rest.empty()) return false;
    action.x = static_cast<int>(*x);
    action.y = static_cast<int>(*y);
    return true;
  };
  auto button = [&]() {
    const std::string_view which = TakeScriptWord(rest);
    if (!rest.empty() || (which != "left" && which != "right")) return false;
    action.buttons = which == "left" ? LeftButton : RightButton;
    return true;
  };

  if (command == "move") {
    action.kind = ActionKind::Move;
    if (!point()) return Failure("move needs two whole numbers: X Y");
    return action;
  }
  if (command == "press" || command == "release") {
    action.kind = command == "press" ? ActionKind::Press : ActionKind::Release;
    if (!button()) return Failure(std::string(command) + " needs left or right");
    return action;
  }
  if (command == "key") {
    action.kind = ActionKind::Keys;
    const std::string_view name = TakeScriptWord(rest);
    if (name.empty() || !rest.empty()) return Failure("key needs one key");
    const auto codes = KeyCodes(name);
    if (!codes) return Failure("unknown key: " + QuotedExcerpt(name));
    action.keys = *codes;
    return action;
  }
  if (command == "type") {
    action.kind = ActionKind::Keys;
    if (rest.empty()) return Failure("type needs a text");
    // The text arrives trimmed, so blanks at its ends are lost; "key space" types one there. "type
    // ab" gives the codes 97 and 98.
    for (const char c : rest) {
      // Where char is signed, a byte from 128 up would be negative and fail the test below; as
      // unsigned it keeps its value, 128 to 255.
      const auto byte = static_cast<unsigned char>(c);
      // Control keys go by name, with key: a 0 here would stand for a scan code to follow.
      if (byte < 32) return Failure("type needs a text without control characters");
      action.keys.push_back(byte);
    }
    return action;
  }
  if (command == "wait") {
    action.kind = ActionKind::Wait;
    // From nothing to one day, 86,400,000 ms.
    const auto ms = ScriptNumber(TakeScriptWord(rest), 0, 24LL * 3600 * 1000);
    if (!ms || !rest.empty()) return Failure("wait needs a number of milliseconds");
    action.ms = *ms;
    return action;
  }
  if (command == "await") {
    action.kind = ActionKind::Await;
    if (rest.empty()) return Failure("await needs a text");
    // A copy, because `rest` only views the script's text. Blanks inside it are kept, so a text or
    // file name may hold several words.
    action.text = std::string(rest);
    return action;
  }
  if (command == "shot") {
    action.kind = ActionKind::Shot;
    if (rest.empty()) return Failure("shot needs a file name");
    action.text = std::string(rest);
    return action;
  }
  if (command == "pixel") {
    action.kind = ActionKind::Pixel;
    const auto x = ScriptNumber(TakeScriptWord(rest), 0, 639);
    const auto y = ScriptNumber(TakeScriptWord(rest), 0, 479);
    const auto colour = ScriptNumber(TakeScriptWord(rest), 0, 15);
    if (!x || !y || !colour || !rest.empty()) {
      return Failure("pixel needs X 0..639, Y 0..479 and a colour 0..15");
    }
    action.x = static_cast<int>(*x);
    action.y = static_cast<int>(*y);
    action.colour = static_cast<int>(*colour);
    return action;
  }
  // Asked last, so a vocabulary cannot redefine a built-in command.
  if (vocabulary != nullptr && vocabulary->Knows(command)) {
    action.kind = ActionKind::Symbol;
    const Result<Done> read = vocabulary->Read(command, rest, action);
    if (!read) return Failure(read.Why());
    return action;
  }
  return Failure("unknown action: " + QuotedExcerpt(command));
}

}  // namespace

// Takes the first word off `text` and leaves the remainder trimmed, so callers can test for
// leftovers with empty(). With no word left it returns an empty view, which ScriptNumber and
// KeyCodes both refuse. The word points into the caller's text and lives no longer than that.
std::string_view TakeScriptWord(std::string_view& text) {
  text = Trim(text);
  std::size_t end = 0;
  while (end < text.size() && !IsSpace(text[end])) ++end;
  const std::string_view word = text.substr(0, end);
  text = Trim(text.substr(end));
  return word;
}

std::optional<std::int64_t> ScriptNumber(std::string_view word, std::int64_t min,
                                         std::int64_t max) {
  std::int64_t value = 0;
  const char* end = word.data() + word.size();
  const auto result = std::from_chars(word.data(), end, value);
  // The whole word must be the number: "12x" stops before its end, and a value too large for 64
  // bits sets an error.
  if (word.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
  if (value < min || value > max) return std::nullopt;
  return value;
}

// A single printable character stands for its own code, so "1" gives 49; longer names are looked
// up exactly, case included, so "F1" is unknown.
std::optional<std::vector<int>> KeyCodes(std::string_view name) {
  if (name.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(name[0]);
    if (c >= 33 && c <= 126) return std::vector<int>{c};
  }
  for (const NamedKey& key : NamedKeys()) {
    if (key.name == name) return key.codes;
  }
  return std::nullopt;
}

Result<Script, ScriptError> ReadScript(std::string_view source,
                                       const ScriptVocabulary* vocabulary) {
  Script script;
  int lineNumber = 0;
  while (!source.empty()) {
    // Counted before blank and comment lines are skipped, so errors give the line's place in the
    // file, from 1.
    ++lineNumber;
    const std::size_t end = source.find('\n');
    // On a last line without a newline `end` is npos, and substr takes all that remains.
    std::string_view line = Trim(source.substr(0, end));
    source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;

    // Blanks may follow the mark, as TakeScriptWord trims them: "! press left" works.
    const bool atOnce = line.front() == '!';
    if (atOnce) line.remove_prefix(1);
    const std::string_view command = TakeScriptWord(line);
    const bool click = command == "click";
    // A click borrows move's parsing of X Y; its failure is reworded below so that the message
    // names click.
    Result<Action> read = ReadAction(click ? "move" : command, line, vocabulary);
    if (!read) {
      return Failure(
          ScriptError{lineNumber, click ? "click needs two whole numbers: X Y" : read.Why()});
    }
    Action action = *std::move(read);
    // Tests the kind read, so an action of the vocabulary's own passes with the mark.
    if (atOnce && (action.kind == ActionKind::Wait || action.kind == ActionKind::Await)) {
      return Failure(ScriptError{
          lineNumber, "\"!\" goes before an action, not before " + std::string(command)});
    }
    action.line = lineNumber;
    action.atOnce = atOnce;
    script.actions.push_back(action);
    // "click 10 20" becomes three actions, and the two added here are copies that keep the line
    // number and the "!" mark.
    if (click) {
      // A click is the move and then a press and a release of the left button.
      action.kind = ActionKind::Press;
      action.buttons = LeftButton;
      script.actions.push_back(action);
      action.kind = ActionKind::Release;
      script.actions.push_back(action);
    }
  }
  return script;
}
