// The window's settings that last from one run to the next: what they are, how the settings
// file reads and writes them, and where the file is. Pure: no I/O (settings_file.h does it).
//
// The file is a small ini:
//
//   # The Ultimate Vorlen Kesh: settings, written by the game ...
//   [window]
//   fullscreen=false
//   scale=auto
//   filter=whole
//   mute=false
//
// A '#' or ';' starts a comment that runs to the end of the line (no key or value holds one);
// lines with nothing else are left alone, as are blank lines. Keys and values are taken
// without the blanks around them, written exactly so (no other letter case). Only the [window]
// section is read, and the lines before the first section count as its own; other sections and
// unknown keys are left alone, so that a later version's settings do no harm. A later line of a
// key overrides an earlier one. Each line stands alone: a line that cannot be read is left out and
// the others count. A file that is not text (a NUL or another control character but tab, CR and
// LF) or is longer than MaxSettingsBytes is not read at all. A UTF-8 byte order mark at the start
// is skipped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scale_filter.h"

struct Settings {
  bool fullscreen = false;
  int scale = 0;  // 0: the largest that fits the desktop ("auto"); else 1 to MaxScale
  ScaleFilter filter = ScaleFilter::Whole;
  bool mute = false;

  bool operator==(const Settings&) const = default;
};

// The settings that a command line gives, each one only when given.
struct SettingsChoice {
  std::optional<bool> fullscreen = std::nullopt;
  std::optional<int> scale = std::nullopt;
  std::optional<ScaleFilter> filter = std::nullopt;
  std::optional<bool> mute = std::nullopt;

  bool operator==(const SettingsChoice&) const = default;
};

// `base` with every setting that `choice` gives in its place.
Settings Merged(Settings base, const SettingsChoice& choice);

// The largest scale.
inline constexpr int MaxScale = 16;
// A settings file longer than this is damaged (the game writes some 400 bytes).
inline constexpr std::size_t MaxSettingsBytes = 64 * 1024;

// "whole", "sharp".
std::string_view FilterName(ScaleFilter filter);
std::optional<ScaleFilter> ParseFilter(std::string_view text);
// A scale from 1 to MaxScale written with digits only (leading zeros or not).
std::optional<int> ParseScale(std::string_view text);

// What is wrong with a settings text: on line `line` (from 1), or with the file as a whole (0).
struct SettingsProblem {
  int line = 0;
  std::string what;  // one line, without control characters

  bool operator==(const SettingsProblem&) const = default;
};

struct ParsedSettings {
  Settings settings;  // the defaults, with every line that could be read
  std::vector<SettingsProblem> problems;
};

ParsedSettings ParseSettings(std::string_view text);

// The file's text: a comment that says what it is, then every setting.
std::string FormatSettings(const Settings& settings);

// The settings file: vorlen-kesh/settings.ini in $XDG_CONFIG_HOME when it is an absolute path,
// else in $HOME/.config when HOME is an absolute path; nothing without either (a relative folder
// would depend on where the game was started).
std::optional<std::string> SettingsPath(const std::optional<std::string>& home,
                                        const std::optional<std::string>& configHome);

// The folder that must be there already for the settings file to be written: the home, when the
// file is under $HOME/.config (a home that does not exist is not made); nothing when the file is
// under XDG_CONFIG_HOME, which is made with its parents as XDG asks, or when there is no file.
std::optional<std::string> SettingsHome(const std::optional<std::string>& home,
                                        const std::optional<std::string>& configHome);

// Whether `name` is one of the temporary files that a write of the settings file `file` makes
// beside it: the file's name, a dot and six letters or digits ("settings.ini.Xa9kQ2").
bool IsTemporarySettingsName(std::string_view name, std::string_view file);

// The one line for stderr about the problems of the file at `path`, or "" when there are none.
std::string SettingsProblemsLine(const std::string& path,
                                 const std::vector<SettingsProblem>& problems);
