// vorlen-kesh: the game in a window, with sound.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/memory_reserve.h"
#include "platform/desktop/output_file.h"
#include "platform/desktop/standard_output.h"
#include "platform/quoted.h"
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

  const std::optional<SettingsPlace> settingsPlace = ProcessSettingsPlace();
  const RunSettings run = SettingsForRun(settingsPlace, line.settings, line.save);
  for (const std::string& message : run.messages) std::fprintf(stderr, "%s\n", message.c_str());

  // The screens' announcements, for a tool driving the window; a file that cannot be written, or
  // a pipe that nothing reads, is refused before anything opens.
  std::FILE* screens = nullptr;
  if (!line.screensPath.empty()) {
    const int fd = OpenOutputFile(line.screensPath);
    if (fd >= 0) screens = fdopen(fd, "w");
    if (!screens) {
      std::fprintf(stderr, "%s: --screens: %s: %s\n", std::string(Program).c_str(),
                   ShownInLine(line.screensPath).c_str(), OpenOutputProblem(errno).c_str());
      if (fd >= 0) close(fd);
      return 2;
    }
  }

  SdlHostOptions options;
  options.scale = run.settings.scale;
  options.fullscreen = run.settings.fullscreen;
  options.mute = run.settings.mute;
  options.filter = run.settings.filter;
  // The player's switch is kept for the next runs; a problem that stays is told once.
  options.fullscreenChanged = [settingsPlace, told = std::string()](bool fullscreen) mutable {
    const Result<Done> kept = KeepFullscreen(settingsPlace, fullscreen);
    const std::string problem = kept ? "" : kept.Why();
    if (!problem.empty() && problem != told) {
      std::fprintf(stderr, "%s\n", problem.c_str());
      std::fflush(stderr);
    }
    told = problem;
  };
  if (screens) {
    // Each line is whole in the file as soon as it is told; a line that cannot be written is told
    // once, and the game plays on.
    options.announce = [screens, told = false](const std::string& text) mutable {
      if ((std::fprintf(screens, "%s\n", text.c_str()) < 0 || std::fflush(screens) != 0) && !told) {
        std::fprintf(stderr, "%s: --screens: %s\n", std::string(Program).c_str(),
                     std::strerror(errno));
        told = true;
      }
    };
  }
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
