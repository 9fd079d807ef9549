// The game from start-up to its end: the main loop on the menu and the preparation of each item.
#include "shell/game.h"

#include <exception>
#include <new>
#include <string>

#include "modes/compare.h"
#include "modes/computer_plays.h"
#include "modes/match.h"
#include "modes/one_player.h"
#include "modes/problem_solving.h"
#include "music/music.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "screens/board.h"
#include "screens/difficulty.h"
#include "screens/game_state.h"
#include "screens/intro.h"
#include "screens/menu.h"
#include "screens/names.h"
#include "screens/wait_right_button.h"
#include "shell/startup.h"

std::uint8_t MenuChoice = 0;

namespace {

constexpr std::uint8_t QuitItem = 7;

}  // namespace

void PrepareBoard(std::int8_t& holes, std::int8_t& colours) {
  ChooseDifficulty(MenuChoice, holes, colours);
  DrawBoard(static_cast<std::uint8_t>(holes), static_cast<std::uint8_t>(colours), BoardLeft);
}

void RunMenuItem(std::uint8_t item) {
  std::int8_t& holes = CurrentGameSize.holes;
  std::int8_t& colours = CurrentGameSize.colours;
  switch (item) {
    case 1:  // one player
      PrepareBoard(holes, colours);
      OnePlayerGame(BoardLeft, holes, colours);
      break;
    case 2:  // the computer plays, strategy 1
    case 3:  // the computer plays, strategy 2
      PrepareBoard(holes, colours);
      ComputerPlays(BoardLeft, item == 2 ? 1 : 2, holes, colours);
      break;
    case 4:  // compared strategies: no board
      ChooseDifficulty(MenuChoice, holes, colours);
      CompareStrategies(holes, colours);
      break;
    case 5:  // problem solving
      PrepareBoard(holes, colours);
      ProblemSolving(BoardLeft, holes, colours);
      break;
    case 6: {  // the match: fresh names for every match
      PlayerNames names;
      AskPlayerNames(names);
      PrepareBoard(holes, colours);
      PlayMatch(holes, colours, names);
      break;
    }
    default:
      return;
  }
  WaitRightButton();
}

void RunGame(const std::vector<std::string>& args) {
  SetProgramArguments(args);
  InitMusic();
  try {
    SetUp(SpeedFactor, MonochromeFlag);
    while ((MenuChoice = ChooseMenuItem()) != QuitItem) RunMenuItem(MenuChoice);
    ShowEnd();
  } catch (const std::bad_alloc&) {
    // The message goes to the text screen, so graphics close first.
    if (GraphicsOpen()) CloseGraph();
    TextWriteLine("vorlen-kesh: out of memory");
    Halt(OutOfMemoryExit);
  } catch (const std::exception& error) {
    // Nothing of the game throws otherwise. Should something all the same, the program still
    // ends through the exit chain, with the speaker silent.
    if (GraphicsOpen()) CloseGraph();
    TextWriteLine(std::string("vorlen-kesh: internal error: ") + error.what());
    Halt(1);
  }
  CloseGraph();
  Halt(0);
}
