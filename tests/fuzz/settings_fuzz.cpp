// Fuzzes the settings file's reader on texts of any bytes, against its rules as settings.h states
// them, transcribed line by line: a file that is not text is not read at all; otherwise a byte
// order mark at its start is skipped, and each line
// stands alone, with '#' and ';' starting comments, sections in brackets of which only [window]
// counts (and what comes before the first), the known keys with their values, a bad line left
// out and counted on its line. Whatever it reads is written out and read back the same, and its
// message is one printable line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shell/settings.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s, with %zu bytes\n", what, text.size());
  std::abort();
}

std::string_view Blankless(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The settings and the numbers of the bad lines, by the rules.
struct Expected {
  Settings settings;
  std::vector<int> badLines;  // 0 alone: the file as a whole
};

Expected ByTheRules(std::string_view text) {
  Expected expected;
  bool textOnly = text.size() <= MaxSettingsBytes;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 32 && c != '\t' && c != '\r' && c != '\n') || byte == 127) textOnly = false;
  }
  if (!textOnly) {
    expected.badLines = {0};
    return expected;
  }
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string_view> lines;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    lines.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  bool window = true;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::string_view line = lines[n].substr(0, lines[n].find_first_of("#;"));
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = Blankless(line);
    const int number = static_cast<int>(n + 1);
    if (line.empty()) continue;
    if (line[0] == '[') {
      if (line.back() == ']') {
        window = Blankless(line.substr(1, line.size() - 2)) == "window";
      } else {
        expected.badLines.push_back(number);
      }
      continue;
    }
    if (!window) continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || Blankless(line.substr(0, equals)).empty()) {
      expected.badLines.push_back(number);
      continue;
    }
    const std::string_view key = Blankless(line.substr(0, equals));
    const std::string_view value = Blankless(line.substr(equals + 1));
    Settings& s = expected.settings;
    bool good = true;
    if (key == "fullscreen" || key == "mute") {
      good = value == "true" || value == "false";
      if (good) (key == "mute" ? s.mute : s.fullscreen) = value == "true";
    } else if (key == "filter") {
      good = value == "whole" || value == "sharp";
      if (good) s.filter = value == "sharp" ? ScaleFilter::Sharp : ScaleFilter::Whole;
    } else if (key == "scale") {
      const std::size_t digit = value.find_first_not_of('0');
      if (value == "auto" || (!value.empty() && digit == std::string_view::npos)) {
        s.scale = 0;
      } else if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos ||
                 value.size() - digit > 2 ||
                 std::stoi(std::string(value.substr(digit))) > MaxScale) {
        good = false;
      } else {
        s.scale = std::stoi(std::string(value.substr(digit)));
      }
    }
    if (!good) expected.badLines.push_back(number);
  }
  return expected;
}

void CheckLine(const std::string& line, std::string_view text) {
  if (line.empty()) Fail("no message for the problems", text);
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) Fail("a control character in the message", text);
  }
  // The path, a sentence and one value shown cut short (at most four bytes for each of its 40).
  if (line.size() > 400) Fail("a message out of all proportion", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParsedSettings parsed = ParseSettings(text);
  const Expected expected = ByTheRules(text);
  if (parsed.settings != expected.settings) Fail("the settings differ from the rules", text);
  std::vector<int> badLines;
  for (const SettingsProblem& problem : parsed.problems) badLines.push_back(problem.line);
  if (badLines != expected.badLines) Fail("the bad lines differ from the rules", text);

  if (!parsed.problems.empty()) {
    CheckLine(SettingsProblemsLine("/home/u/.config/vorlen-kesh/settings.ini", parsed.problems),
              text);
  }
  const ParsedSettings again = ParseSettings(FormatSettings(parsed.settings));
  if (again.settings != parsed.settings || !again.problems.empty()) {
    Fail("what was read is not read back the same", text);
  }
  return 0;
}
