// The game from start-up to its end.
#include "shell/game.h"

#include "music/music.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "screens/game_state.h"
#include "shell/startup.h"

void RunGame(const std::vector<std::string>& args) {
  (void)args;
  InitMusic();
  SetUp(SpeedFactor, MonochromeFlag);
  // The main menu comes next; until it exists the game ends after the monitor-type screen.
  CloseGraph();
  Halt(0);
}
