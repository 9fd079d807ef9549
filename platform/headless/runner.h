// The runner: the command line of vorlen-kesh-headless, the script and trace it opens, and the
// program run on the headless host.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/result.h"

// The rectangle a window's picture of the screen fills, in the window's pixels.
struct WherePicture {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct RunnerOptions {
  std::optional<std::string> scriptPath;
  std::optional<std::string> tracePath;
  TimeOfDay clock{12, 0, 0, 0};
  std::optional<std::uint64_t> seed;
  int failLink = 0;
  // Random play: the seed of the stream of actions, and how many actions it makes.
  std::optional<std::uint64_t> monkeySeed;
  std::int64_t monkeyEvents = 1000;
  std::vector<std::string> programArgs;
  bool help = false;
  bool boxes = false;  // --boxes: a textbox line after each text line of the trace
  // --where SCREEN LINE: print the coordinate lines that the line in the game's terms stands for
  // on that screen ("board 4 6", "menu", ...), or where the place it names lies, and end, without
  // running the program. --picture "X Y W H": in a window where the picture fills that rectangle,
  // in the window's pixels.
  std::optional<std::string> whereScreen;
  std::string whereLine;
  std::optional<WherePicture> wherePicture;
};

// The runner's command line (without the program's name), or what is wrong with it.
Result<RunnerOptions> ParseRunnerOptions(const std::vector<std::string>& args);

// The whole runner: reads its command line (main's), sets up the host and runs `program` on it
// with the program's arguments. Returns only when the program cannot start: usage errors
// (status 2), --help (0, or ExitOutputFailed); memory that runs out before it starts is thrown,
// for main's GuardedMain. `input` makes the program's input for the run from the script read
// (the game's shell gives the script player, with random play for --monkey), or says why it
// cannot. `where` answers --where; without it --where is refused. The script is read with the
// program's `vocabulary`, its lines in its own terms; without one it has none.
using Program = std::function<void(const std::vector<std::string>& args)>;
using InputMaker = std::function<Result<std::unique_ptr<InputSource>>(
    Script script, const RunnerOptions& options)>;
// What --where tells of a line on a screen: the pointer's actions that a line in the game's terms
// stands for, or the place of the screen that it names (a point being one pixel).
struct WhereAnswer {
  std::vector<Action> actions;
  std::optional<ScreenRect> place;
};
using WhereResolver =
    std::function<Result<WhereAnswer>(const std::string& screen, const std::string& line)>;
int RunHeadless(int argc, char** argv, const Program& program, const InputMaker& input,
                const WhereResolver& where = nullptr, const ScriptVocabulary* vocabulary = nullptr);
