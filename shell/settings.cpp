// The window's settings: the settings file's text read and written, and where the file is.
#include "shell/settings.h"

#include "platform/quoted.h"

namespace {

constexpr std::string_view Section = "window";
// The longest piece of a user's line that a message shows.
constexpr std::size_t ShownBytes = 40;

// Strips spaces and tabs but not a carriage return, which ParseSettings takes off first. Text of
// blanks alone comes back empty.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A piece of the file for a message: quoted, and cut short when long.
std::string ShownValue(std::string_view text) {
  return QuotedExcerpt(text, '"', ShownBytes);
}

// The words must match exactly: "True", "1" and "yes" are refused.
std::optional<bool> ParseBool(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

// The whole file cannot be read when it is not text; says why, or nothing.
std::optional<std::string> NotText(std::string_view text) {
  // Tested before the scan, so an oversized text is refused without looking through its bytes.
  if (text.size() > MaxSettingsBytes) {
    return "longer than " + std::to_string(MaxSettingsBytes) + " bytes";
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Without the cast, bytes from 0x80 up, as in UTF-8 letters, would be negative where char is
    // signed and would pass for control characters.
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x7f) {
      return "not a text file (byte " + std::to_string(i + 1) + " is a control character)";
    }
  }
  return std::nullopt;
}

// Reads one "key=value" line of [window] into `settings`; says what is wrong, or nothing.
std::optional<std::string> ReadEntry(std::string_view key, std::string_view value,
                                     Settings& settings) {
  // A bad value returns before anything is assigned, so the setting keeps what it had: its
  // default, or the value of an earlier line. When a key comes twice, the last good value stands.
  if (key == "fullscreen" || key == "mute") {
    const std::optional<bool> on = ParseBool(value);
    if (!on) return std::string(key) + " is " + ShownValue(value) + ", not true or false";
    (key == "mute" ? settings.mute : settings.fullscreen) = *on;
  } else if (key == "scale") {
    // Zeros alone, "0" or "000", mean auto, and must be caught here because ParseScale refuses
    // them. The test for an empty value is needed since a search in empty text also finds nothing
    // but zeros.
    if (value == "auto" || (!value.empty() && value.find_first_not_of('0') == value.npos)) {
      settings.scale = 0;
    } else if (const std::optional<int> scale = ParseScale(value)) {
      settings.scale = *scale;
    } else {
      return "scale is " + ShownValue(value) + ", not auto or a whole number from 1 to " +
             std::to_string(MaxScale);
    }
  } else if (key == "filter") {
    const std::optional<ScaleFilter> filter = ParseFilter(value);
    if (!filter) return "filter is " + ShownValue(value) + ", not whole or sharp";
    settings.filter = *filter;
  }
  // Any other key is a setting of another version: left alone.
  return std::nullopt;
}

// Stops at one character, so the root "/" stays as it is and does not become empty.
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// An unset, empty or relative path counts the same: as none.
bool Absolute(const std::optional<std::string>& path) {
  return path && !path->empty() && path->front() == '/';
}

}  // namespace

// A choice that was not made leaves the base's value, so an explicit false still overrides a true.
Settings Merged(Settings base, const SettingsChoice& choice) {
  if (choice.fullscreen) base.fullscreen = *choice.fullscreen;
  if (choice.scale) base.scale = *choice.scale;
  if (choice.filter) base.filter = *choice.filter;
  if (choice.mute) base.mute = *choice.mute;
  return base;
}

std::string_view FilterName(ScaleFilter filter) {
  return filter == ScaleFilter::Sharp ? "sharp" : "whole";
}

std::optional<ScaleFilter> ParseFilter(std::string_view text) {
  if (text == "whole") return ScaleFilter::Whole;
  if (text == "sharp") return ScaleFilter::Sharp;
  return std::nullopt;
}

// Takes digits alone, with no sign or blank; leading zeros are allowed, so "03" is 3.
std::optional<int> ParseScale(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    // The limit is tested after each digit rather than at the end, so a long row of digits is
    // given up early.
    if (c < '0' || c > '9') return std::nullopt;
    // value <= MaxScale here, so the next step cannot overflow.
    value = value * 10 + (c - '0');
    if (value > MaxScale) return std::nullopt;
  }
  if (value < 1) return std::nullopt;
  return value;
}

ParsedSettings ParseSettings(std::string_view text) {
  ParsedSettings parsed;
  // The mark that some editors put at the start of a UTF-8 file is no part of its first line.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (const std::optional<std::string> why = NotText(text)) {
    parsed.problems.push_back({0, *why});
    return parsed;
  }
  bool inWindow = true;  // the lines before the first section are read as [window]'s
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack its newline. Adding 1 to npos would wrap to 0 and take nothing off,
    // and the loop would never end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // MaxSettingsBytes bounds the number of lines far below INT_MAX.
    ++number;

    // The comment is cut off before the line is looked at, so "scale=2 # big" is read as
    // "scale=2". The marks count anywhere in a line, within a value too.
    if (const std::size_t comment = line.find_first_of("#;"); comment != std::string_view::npos) {
      line = line.substr(0, comment);
    }
    // Taken off before trimming: Trimmed stops at a carriage return and would leave the blanks in
    // front of it.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trimmed(line);
    if (line.empty()) continue;

    if (line.front() == '[') {
      // A lone "[" fails here as well, so the line has at least two characters when its brackets
      // are cut off below. After a bad header the lines still belong to the section before it.
      if (line.back() != ']') {
        parsed.problems.push_back({number, ShownValue(line) + " is not a section like [window]"});
        continue;
      }
      // Blanks inside the brackets are ignored: "[ window ]" is the same section. A later [window]
      // takes up reading again.
      inWindow = Trimmed(line.substr(1, line.size() - 2)) == Section;
      continue;
    }
    if (!inWindow) continue;  // another section's, left alone
    // The first "=" divides the line, and any further one belongs to the value. An empty key is
    // refused here, an empty value by ReadEntry.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || Trimmed(line.substr(0, equals)).empty()) {
      parsed.problems.push_back({number, ShownValue(line) + " is not key=value"});
      continue;
    }
    if (const std::optional<std::string> wrong = ReadEntry(
            Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)), parsed.settings)) {
      parsed.problems.push_back({number, *wrong});
    }
  }
  return parsed;
}

// Must stay in step with ReadEntry: each key and value written here is one it reads back as the
// same setting, with scale 0 written as "auto".
std::string FormatSettings(const Settings& settings) {
  auto onOff = [](bool on) { return on ? "true" : "false"; };
  return "# The Ultimate Vorlen Kesh: the window's settings. The game writes this file when F11\n"
         "# switches the screen or --save is given; what is changed by hand is read, but the game\n"
         "# writes the file anew, without other lines.\n"
         "[window]\n"
         "fullscreen=" +
         std::string(onOff(settings.fullscreen)) +
         "\n"
         "# auto: the largest that fits the desktop; or 1 to " +
         std::to_string(MaxScale) +
         "\n"
         "scale=" +
         (settings.scale == 0 ? std::string("auto") : std::to_string(settings.scale)) +
         "\n"
         "# whole: crisp, the largest whole multiple that fits, on black; sharp: fills the screen\n"
         "filter=" +
         std::string(FilterName(settings.filter)) +
         "\n"
         "mute=" +
         onOff(settings.mute) + "\n";
}

// The configuration folder wins when it is absolute; otherwise ".config" in the home folder is
// used, and with neither there is no path. A home of "/home/me/" gives
// "/home/me/.config/vorlen-kesh/settings.ini".
std::optional<std::string> SettingsPath(const std::optional<std::string>& home,
                                        const std::optional<std::string>& configHome) {
  std::string folder;
  if (Absolute(configHome)) {
    folder = WithoutTrailingSlashes(*configHome);
  } else if (Absolute(home)) {
    folder = WithoutTrailingSlashes(*home);
    // For a home at the root this gives "/.config" and not "//.config"; the slash added below is
    // left out for a root folder likewise.
    folder += folder == "/" ? ".config" : "/.config";
  } else {
    return std::nullopt;
  }
  if (folder != "/") folder += '/';
  return folder + "vorlen-kesh/settings.ini";
}

std::optional<std::string> SettingsHome(const std::optional<std::string>& home,
                                        const std::optional<std::string>& configHome) {
  // Answers just when SettingsPath falls back on the home folder, so the two conditions must
  // change together.
  if (Absolute(configHome) || !Absolute(home)) return std::nullopt;
  return WithoutTrailingSlashes(*home);
}

bool IsTemporarySettingsName(std::string_view name, std::string_view file) {
  // The suffix is a dot and six letters or digits, as in "settings.ini.a1B2c3". The length is
  // compared first, which keeps the look at the dot's place within the name.
  if (name.size() != file.size() + 7 || !name.starts_with(file) || name[file.size()] != '.') {
    return false;
  }
  for (const char c : name.substr(file.size() + 1)) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
      return false;
    }
  }
  return true;
}

// Tells the first problem in full and merely counts the others, to stay on one line; with no
// problems the line is empty.
std::string SettingsProblemsLine(const std::string& path,
                                 const std::vector<SettingsProblem>& problems) {
  if (problems.empty()) return "";
  const SettingsProblem& first = problems.front();
  std::string line = "vorlen-kesh: " + ShownInLine(path) + ": ";
  if (first.line == 0) return line + first.what + "; the default settings are used";
  line += "line " + std::to_string(first.line) + ": " + first.what;
  if (problems.size() == 1) return line + "; the line is left out";
  // The first is already told, so three problems end in "(and 2 more bad lines)".
  return line + " (and " + std::to_string(problems.size() - 1) +
         " more bad lines); they are left out";
}
