// The settings file on the disk: read at start, written when the player changes a setting. Nothing
// here throws on a file system error or ends the game: a problem costs one line for stderr, and
// the defaults stand in for what could not be read.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/result.h"
#include "shell/settings.h"

// Where the settings file is: its path, and the home that must be there already for it to be
// written (SettingsHome; empty when there is none to wait for).
struct SettingsPlace {
  // A path alone, with no home to look for: a file the caller names.
  SettingsPlace(std::string path, std::string home = "")
      : path(std::move(path)), home(std::move(home)) {}
  std::string path;
  std::string home;
};

// The settings file of this process, from HOME and XDG_CONFIG_HOME (see SettingsPath and
// SettingsHome); nothing when neither names an absolute folder.
std::optional<SettingsPlace> ProcessSettingsPlace();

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
// its parents when missing, with mode 0700 as XDG asks of new folders for the user's settings,
// but never the place's home: where that is missing nothing is written. Temporary files of such
// writes that a killed game left beside the file, older than a minute (TemporaryFilesKept), are
// removed. The line for stderr when it is not written.
Result<Done> WriteSettingsFile(const SettingsPlace& place, const Settings& settings);

// How long a temporary file beside the settings file is taken for another game's write under way.
constexpr int TemporaryFilesKept = 60;  // seconds

struct RunSettings {
  Settings settings;                  // what this run uses
  std::vector<std::string> messages;  // lines for stderr
};

// The settings of this run: the defaults, then the file's, then those given on the command line.
// With `save`, what is given goes into the file too, over what it holds, and a line says where.
// Without a file (`place` empty) the defaults and the command line count; asked to save, a line
// says that there is nowhere to.
RunSettings SettingsForRun(const std::optional<SettingsPlace>& place, const SettingsChoice& given,
                           bool save);

// The player switched the screen (F11): the file's settings as they are now, with this one
// changed, written. The line for stderr when it is not kept.
Result<Done> KeepFullscreen(const std::optional<SettingsPlace>& place, bool fullscreen);
