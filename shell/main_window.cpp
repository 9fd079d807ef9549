// vorlen-kesh: the game in a window, with sound.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/sdl/sdl_host.h"
#include "shell/game.h"
#include "shell/options.h"

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case CommandLine::Action::Help:
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    case CommandLine::Action::Version:
      std::printf("%s\n", VersionLine().c_str());
      return 0;
    case CommandLine::Action::Refuse:
      std::fprintf(stderr, "%s\n", line.error.c_str());
      return 2;
    case CommandLine::Action::Play:
      break;
  }

  SdlHostOptions options;
  options.scale = line.scale;
  options.fullscreen = line.fullscreen;
  options.mute = line.mute;
  SdlHost host(options);
  SetHost(&host);
  RunGame(line.gameArgs);
}
