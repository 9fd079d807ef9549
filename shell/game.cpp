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

namespace {

constexpr std::uint8_t QuitItem = 7;

}  // namespace

Board PrepareBoard(const Session& session, std::uint8_t menuItem) {
  std::int8_t holes = 0;
  std::int8_t colours = 0;
  ChooseDifficulty(session, menuItem, holes, colours);
  return DrawBoard(session, static_cast<std::uint8_t>(holes), static_cast<std::uint8_t>(colours));
}

void RunMenuItem(const Session& session, std::uint8_t item) {
  switch (item) {
    case 1:  // one player
      OnePlayerGame(session, PrepareBoard(session, item));
      break;
    case 2:  // the computer plays, strategy 1
    case 3:  // the computer plays, strategy 2
      ComputerPlays(session, PrepareBoard(session, item), item == 2 ? 1 : 2);
      break;
    case 4: {  // compared strategies: no board
      std::int8_t holes = 0;
      std::int8_t colours = 0;
      ChooseDifficulty(session, item, holes, colours);
      CompareStrategies(session, holes, colours);
      break;
    }
    case 5:  // problem solving
      ProblemSolving(session, PrepareBoard(session, item));
      break;
    case 6: {  // the match: fresh names for every match
      PlayerNames names;
      AskPlayerNames(names);
      PlayMatch(session, PrepareBoard(session, item), names);
      break;
    }
    default:
      return;
  }
  WaitRightButton();
}

void RunGame(const std::vector<std::string>& args) {
  InitMusic();
  try {
    const Session session = SetUp(args);
    for (std::uint8_t item = 0; (item = ChooseMenuItem(session)) != QuitItem;) {
      RunMenuItem(session, item);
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
