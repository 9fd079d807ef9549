// The match.
#include "modes/match.h"

#include <string>
#include <string_view>

#include "engine/code.h"
#include "modes/one_player.h"
#include "modes/strategy_board.h"
#include "mouse/mouse.h"
#include "music/music.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "screens/board.h"
#include "screens/colours.h"
#include "screens/entry.h"
#include "screens/messages.h"
#include "screens/wait_right_button.h"

namespace {

// The widest notice the screen shows whole.
constexpr int NoticeWidth = 640;

// The second player is the program exactly when named so, case included.
constexpr std::string_view ComputerName = "Computer";

constexpr const char* ComputerWinsTune = "mlt75o1l8p4>cbmsb-a4.";
constexpr const char* HumanWinsTune = "t112o3l8p4c.c16ec4.gc>c4";
constexpr const char* TieTune = "mst130o3l4 p4gf+edmle8e8";

bool IsComputer(const std::string& name) {
  return name == ComputerName;
}

// The beep that closes each game of the match.
void EndOfGameTone(const Session& session) {
  Sound(600);
  Delay(20 * session.speedFactor);
  NoSound();
}

// The computer's turn: the first player hides a code in the secret row, strategy 2 breaks it.
void ComputerTurn(const Session& session, const Board& board, std::int8_t& tries) {
  Code secret;
  DrawSecretRow(session, board, secret, SecretRowShows::EmptyHoles);
  EnterCode(session, board, secret, 0);
  // The pointer stays hidden until the run itself shows it with its first guess.
  UseHourglassCursor();
  SolveByStrategy2(session, board, secret, tries);
}

// The pause after each game. The press that goes on must be over before the next code entry
// starts, or that entry would take the button still held as the way out of the program.
void WaitRightClick() {
  WaitRightButton();
  while (PressHeld(RightButtonMask)) {
  }
}

std::string WinText(const std::string& winner, int winnerTotal, int loserTotal) {
  return "Win " + winner + " " + std::to_string(winnerTotal) + " tries at " +
         std::to_string(loserTotal);
}

// A tie: "Parita': " with both names and the one total.
std::string TieText(const PlayerNames& names, int total) {
  return "Parita': " + names.name[0] + " e " + names.name[1] + " " + std::to_string(total) +
         " mosse";
}

}  // namespace

void PlayMatch(const Session& session, const Board& board, const PlayerNames& names) {
  // The sums of every game's tries over the whole match, found or not.
  int total1 = 0;
  int total2 = 0;
  bool end = false;
  do {
    ShowPrompt("Play now " + names.name[0]);
    std::int8_t tries = 0;
    PlayOneGame(session, board, tries);
    EndOfGameTone(session);
    total1 += tries;
    WaitRightClick();
    ClearAllRows(board);

    ShowPrompt("Play now " + names.name[1]);
    if (IsComputer(names.name[1])) {
      ComputerTurn(session, board, tries);
    } else {
      PlayOneGame(session, board, tries);
    }
    EndOfGameTone(session);
    total2 += tries;
    WaitRightClick();
    ClearAllRows(board);
    ResetSecretRow(board);

    ShowPrompt("Play now " + names.name[0] + " or hit Vorlen Kesh to end");
    UseArrowCursor();
    MouseShow();
    while (ButtonUp(LeftButtonMask)) {
    }
    MouseHide();
    // The button is still down: a click on the title button ends the match, any other the next
    // cycle begins.
    end = TitleButtonHit(session, board);
  } while (!end);
  ShowMatchResult(total1, total2, names);
}

void ClearAllRows(const Board& board) {
  for (std::uint8_t row = 1; row <= GuessRows; ++row) ClearBoardRow(board, row);
}

void ShowMatchResult(int total1, int total2, PlayerNames names) {
  if (total2 < total1 && IsComputer(names.name[1])) {
    PlayMusic(ComputerWinsTune);
  } else if (total1 != total2) {
    PlayMusic(HumanWinsTune);
  } else {
    PlayMusic(TieTune);
  }
  if (total1 < total2) {
    ShowNotice(WinText(names.name[0], total1, total2));
  } else if (total2 < total1) {
    ShowNotice(WinText(names.name[1], total2, total1));
  } else {
    // Measured in the notice line's own style.
    SetTextStyle(FontNumber(UserFont::FontScri), HorizDir, 4);
    std::string text = TieText(names, total1);
    // Once both names are empty shortening changes nothing: the text is then shown as it is,
    // centred, its ends cut off by the screen's edges.
    while (TextWidth(text) > NoticeWidth && !(names.name[0].empty() && names.name[1].empty())) {
      ShortenNames(names);
      text = TieText(names, total1);
    }
    ShowNotice(text);
  }
}

void ShortenNames(PlayerNames& names) {
  for (std::string& name : names.name) {
    if (!name.empty()) name.pop_back();
  }
}
