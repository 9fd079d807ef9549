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
#include "screens/intro.h"
#include "screens/menu.h"
#include "screens/names.h"
#include "screens/wait_right_button.h"
#include "shell/startup.h"

Board PrepareBoard(const Session& session, MenuItem menuItem) {
  const GameSize size = ChooseDifficulty(session, menuItem);
  return DrawBoard(session, size.holes, size.colours);
}

void RunMenuItem(const Session& session, MenuItem item) {
  switch (item) {
    case MenuItem::OnePlayer:
      OnePlayerGame(session, PrepareBoard(session, item));
      break;
    case MenuItem::ComputerStrategy1:
    case MenuItem::ComputerStrategy2:
      ComputerPlays(session, PrepareBoard(session, item),
                    item == MenuItem::ComputerStrategy1 ? 1 : 2);
      break;
    case MenuItem::ComparedStrategies:  // no board
      CompareStrategies(session, ChooseDifficulty(session, item));
      break;
    case MenuItem::ProblemSolving:
      ProblemSolving(session, PrepareBoard(session, item));
      break;
    case MenuItem::Match: {  // fresh names for every match
      PlayerNames names;
      AskPlayerNames(names);
      PlayMatch(session, PrepareBoard(session, item), names);
      break;
    }
    case MenuItem::QuitToDos:
      return;
  }
  WaitRightButton();
}

void RunGame(const std::vector<std::string>& args) {
  InitMusic();
  try {
    const Session session = SetUp(args);
    // MenuChoice: the item being run.
    for (MenuItem menuChoice; (menuChoice = ChooseMenuItem(session)) != MenuItem::QuitToDos;) {
      RunMenuItem(session, menuChoice);
    }
    ShowEnd(session.endCard);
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
