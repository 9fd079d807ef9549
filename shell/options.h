// The command line of vorlen-kesh: the window's own options, and the words that go to the game.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/settings.h"

struct CommandLine {
  enum class Action {
    Play,     // run the game
    Help,     // print UsageText() on stdout and end with 0
    Version,  // print VersionLine() on stdout and end with 0
    Refuse,   // print `error` on stderr and end with 2
  };
  Action action = Action::Play;
  // The window's settings given: --fullscreen, --no-fullscreen, --scale, --filter, --mute,
  // --no-mute. They count for this run over the settings file's, and with --save go into it.
  SettingsChoice settings;
  bool save = false;
  // --screens FILE: where the window tells, line by line, each screen as it is shown and where
  // the picture lies (for tools and tests that drive the window); empty when not given.
  std::string screensPath;
  // Every argument that is not an option of the window, and all after "--", in order, for RunGame.
  std::vector<std::string> gameArgs;
  std::string error;  // one line
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();
std::string VersionLine();
