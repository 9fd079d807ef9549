// vorlen-kesh: the game in a window, with sound.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/sdl/sdl_host.h"
#include "shell/game.h"
#include "shell/options.h"
#include "shell/settings_file.h"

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

  const std::optional<std::string> settingsPath = ProcessSettingsPath();
  const RunSettings run = SettingsForRun(settingsPath, line.settings, line.save);
  for (const std::string& message : run.messages) std::fprintf(stderr, "%s\n", message.c_str());

  SdlHostOptions options;
  options.scale = run.settings.scale;
  options.fullscreen = run.settings.fullscreen;
  options.mute = run.settings.mute;
  options.filter = run.settings.filter;
  // The player's switch is kept for the next runs; a problem that stays is told once.
  options.fullscreenChanged = [settingsPath, told = std::string()](bool fullscreen) mutable {
    const std::string problem = KeepFullscreen(settingsPath, fullscreen);
    if (!problem.empty() && problem != told) {
      std::fprintf(stderr, "%s\n", problem.c_str());
      std::fflush(stderr);
    }
    told = problem;
  };
  SdlHost host(options);
  SetHost(&host);
  RunGame(line.gameArgs);
}
