// The command line of vorlen-kesh: the window's own options, and the words that go to the game.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The largest --scale.
inline constexpr int MaxScale = 16;

struct CommandLine {
  enum class Action {
    Play,     // run the game
    Help,     // print UsageText() on stdout and end with 0
    Version,  // print VersionLine() on stdout and end with 0
    Refuse,   // print `error` on stderr and end with 2
  };
  Action action = Action::Play;
  bool fullscreen = false;
  int scale = 0;  // 0: the largest that fits the desktop
  bool mute = false;
  // Every argument that is not an option of the window, and all after "--", in order, for RunGame.
  std::vector<std::string> gameArgs;
  std::string error;  // one line
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();
std::string VersionLine();
