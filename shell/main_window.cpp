// vorlen-kesh: the game in a window, with sound.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/memory_reserve.h"
#include "platform/desktop/standard_output.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_host.h"
#include "shell/game.h"
#include "shell/options.h"
#include "shell/settings_file.h"

namespace {

constexpr std::string_view Program = "vorlen-kesh";

int Run(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case CommandLine::Action::Help:
      std::fputs(UsageText().c_str(), stdout);
      return StatusAfterOutput(Program, 0);
    case CommandLine::Action::Version:
      std::printf("%s\n", VersionLine().c_str());
      return StatusAfterOutput(Program, 0);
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
  // The game ends the process itself, through the exit chain, and catches what it throws.
  RunGame(line.gameArgs);
}

}  // namespace

int main(int argc, char** argv) {
  // Before the game runs (the command line, the settings, the window's start), nothing is open
  // that the exit chain would have to close.
  return GuardedMain("vorlen-kesh", [&] { return Run(argc, argv); });
}
