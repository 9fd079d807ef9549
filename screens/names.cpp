// The names screen: the instructions, then each player's name typed after a prompt.
#include "screens/names.h"

#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "screens/colours.h"

namespace {

// Shows the instructions once, then for each player writes a prompt, reads keys one by one behind
// it and wipes the line. The measured width of the prompt places the typed text, so the font and
// left justification set with the instructions must still hold while the names are read.
constexpr int EnterKey = 13;

bool Printable(int key) {
  return key >= 32 && key <= 126;
}

// Only a to z have capitals here; every other code stays as it is.
int Capital(int key) {
  return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
}

std::string ReadName(const std::string& prompt) {
  std::string name;
  int key = 0;
  do {
    key = ReadKey();
    // Depends on the name, not on a count of keys: after a refused first key the next letter still
    // gets its capital.
    if (name.empty()) key = Capital(key);
    // A refused key does not widen the name, so the next key is drawn at the same x.
    OutTextXY(80 + TextWidth(prompt) + TextWidth(name), 300,
              std::string(1, static_cast<char>(key)));
    if (Printable(key)) name += static_cast<char>(key);
  } while (key != EnterKey && name.size() < MaxNameLength);
  // Empty if Enter is the first key.
  return name;
}

}  // namespace

void ShowNamesHelp() {
  MouseHide();
  ClearViewPort();
  SetTextJustify(CenterText, CenterText);
  SetTextStyle(TriplexFont, HorizDir, 3);
  OutTextXY(320, 80, "Digit on your Keynoard the names");
  OutTextXY(320, 120, "of the 2 players;");
  OutTextXY(320, 160, "if you want to play against the computer,");
  OutTextXY(320, 200, "call the 2nd player \"Computer\"");
  SetTextJustify(LeftText, CenterText);
}

void AskPlayerNames(PlayerNames& names) {
  ShowNamesHelp();
  AnnounceScreen({ScreenKind::Names});
  for (std::size_t player = 0; player < names.name.size(); ++player) {
    SetColor(10);
    names.name[player].clear();
    const std::string prompt = std::string(PlayerOrdinal[player]) + " player's name: ";
    OutTextXY(80, 300, prompt);
    SetColor(2);
    names.name[player] = ReadName(prompt);
    FilledBar(70, 290, static_cast<std::int16_t>(GetMaxX()), 400, 0);
  }
  MouseShow();
}
