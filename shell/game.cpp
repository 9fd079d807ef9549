// The game from start-up to its end.
#include "shell/game.h"

#include <new>

#include "music/music.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "screens/game_state.h"
#include "shell/startup.h"

namespace {

// The exit code of a heap allocation that fails, as the runtime's own.
constexpr int OutOfMemoryExit = 203;

}  // namespace

void RunGame(const std::vector<std::string>& args) {
  SetProgramArguments(args);
  InitMusic();
  try {
    SetUp(SpeedFactor, MonochromeFlag);
    // The main menu comes next; until it exists the game ends after the monitor-type screen.
  } catch (const std::bad_alloc&) {
    // The message goes to the text screen, so graphics close first.
    CloseGraph();
    TextWriteLine("vorlen-kesh: out of memory");
    Halt(OutOfMemoryExit);
  }
  CloseGraph();
  Halt(0);
}
