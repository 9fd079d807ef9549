// The settings file on the disk: read at start, written when the player changes a setting. Nothing
// here throws on a file system error or ends the game: a problem costs one line for stderr, and
// the defaults stand in for what could not be read.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/settings.h"

// The settings file of this process, from HOME and XDG_CONFIG_HOME (see SettingsPath); nothing
// when neither names an absolute folder.
std::optional<std::string> ProcessSettingsPath();

struct SettingsFileRead {
  Settings settings;    // the defaults, with what could be read
  std::string problem;  // one line for stderr, or "" when the file is good or missing
};

// A missing file gives the defaults and no problem, as does a path through a file (a HOME that is
// not a folder). Anything else that keeps the file from being
// read (a folder in its place, a device or a pipe, no permission, a loop of links, a file too long
// or not text) gives the defaults and a line that names the file and says why; a bad line gives
// the rest of the file and such a line (ParseSettings).
SettingsFileRead ReadSettingsFile(const std::string& path);

// Writes the settings over the file, atomically: a new file in the same folder, synced to the
// disk, then renamed over the old one (which is replaced, even a link). The folder is made with
// its parents when missing, with mode 0700 as XDG asks of new folders for the user's settings.
// Gives "" when it is written, else the line for stderr.
std::string WriteSettingsFile(const std::string& path, const Settings& settings);

struct RunSettings {
  Settings settings;                  // what this run uses
  std::vector<std::string> messages;  // lines for stderr
};

// The settings of this run: the defaults, then the file's, then those given on the command line.
// With `save`, what is given goes into the file too, over what it holds, and a line says where.
// Without a file (`path` empty) the defaults and the command line count; asked to save, a line
// says that there is nowhere to.
RunSettings SettingsForRun(const std::optional<std::string>& path, const SettingsChoice& given,
                           bool save);

// The player switched the screen (F11): the file's settings as they are now, with this one
// changed, written. Gives "" when it is kept, else the line for stderr.
std::string KeepFullscreen(const std::optional<std::string>& path, bool fullscreen);
