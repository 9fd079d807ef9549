// The names screen driven by keys on the headless host: which keys a name takes, the capital
// first letter, where each key is echoed, and the screen left behind.
#include "screens/names.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/headless/headless_host.h"
#include "platform/quoted.h"
#include "platform/runtime.h"
#include "screens/colours.h"
#include "support/graphics.h"
#include "support/scripted_screen.h"

namespace {

class NamesTest : public ScriptedScreenTest {
 protected:
  void Run(const std::string& source) {
    ScriptedScreenTest::Run(source);
    // The colour the main menu leaves set.
    SetColor(6);
  }

  // The texts of the trace without their times, in order.
  std::vector<std::string> Texts() const {
    std::istringstream lines(trace.str());
    std::vector<std::string> texts;
    for (std::string line; std::getline(lines, line);) {
      const auto at = line.find(" text ");
      if (at != std::string::npos) texts.push_back(line.substr(at + 1));
    }
    return texts;
  }
};

TEST_F(NamesTest, EachNameTakesOnlyPrintableKeysWithAnUpperCaseFirstLetter) {
  struct Case {
    const char* script;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"key enter\ntype ada\nkey enter\n", "", "Ada"},
      // The tenth character ends a name: the rest goes to the second one.
      {"type abcdefghijklm\nkey enter\n", "Abcdefghij", "Klm"},
      {"type 0123456789\ntype x y z\nkey enter\n", "0123456789", "X y z"},
      {"type computer\nkey enter\ntype COMPUTER\nkey enter\n", "Computer", "COMPUTER"},
      {"type aNNA\nkey enter\ntype john smith\nkey enter\n", "ANNA", "John smith"},
      // Keys that are not taken change nothing, not even which key gets the capital.
      {"type Ann\nkey backspace\ntype e\nkey enter\nkey escape\ntype bob\nkey enter\n", "Anne",
       "Bob"},
      {"key tab\nkey escape\ntype eve\nkey backspace\nkey enter\nkey enter\n", "Eve", ""},
      // A key without a character is a zero, not taken, and its scan code, taken as a character.
      {"key up\ntype ello\nkey enter\nkey f1\ntype x\nkey enter\n", "Hello", ";x"},
      {"key left\nkey right\nkey enter\nkey delete\nkey enter\n", "KM", "S"},
      // Codes above 126 are never taken, so the letter after them is still the first one.
      {"type \x7f\xe9\xff"
       "ab\xe7\nkey enter\nkey enter\n",
       "Ab", ""},
      // A leading blank is taken as it is, so the next letter is no longer the first.
      {"key space\ntype bob\nkey enter\nkey enter\n", " bob", ""},
  };
  for (const Case& c : cases) {
    Run(c.script);
    PlayerNames names{{"old", "names"}};
    AskPlayerNames(names);
    EXPECT_EQ(names.name[0], c.first) << c.script;
    EXPECT_EQ(names.name[1], c.second) << c.script;
  }
}

TEST_F(NamesTest, EveryKeyIsEchoedRightAfterThePromptAndTheCharactersTaken) {
  Run("type bo\nkey backspace\nkey up\nkey enter\ntype 123456789\xe9"
      "0\n");
  PlayerNames names;
  AskPlayerNames(names);
  ASSERT_EQ(names.name[0], "BoH");
  ASSERT_EQ(names.name[1], "1234567890");

  SetTextStyle(TriplexFont, HorizDir, 3);
  struct Echo {
    std::string key;
    std::string before;  // the name taken so far
  };
  struct Prompt {
    std::string prompt;
    std::vector<Echo> echoes;
  };
  const Prompt prompts[] = {
      {"First player's name: ",
       {{"B", ""},
        {"o", "B"},
        {"\b", "Bo"},
        {std::string(1, '\0'), "Bo"},
        {"H", "Bo"},
        {"\r", "BoH"}}},
      {"Second player's name: ",
       {{"1", ""},
        {"2", "1"},
        {"3", "12"},
        {"4", "123"},
        {"5", "1234"},
        {"6", "12345"},
        {"7", "123456"},
        {"8", "1234567"},
        {"9", "12345678"},
        {"\xe9", "123456789"},
        {"0", "123456789"}}},
  };
  std::vector<std::string> expected = {
      "text 320 80 6 \"Digit on your Keynoard the names\"",
      "text 320 120 6 \"of the 2 players;\"",
      "text 320 160 6 \"if you want to play against the computer,\"",
      "text 320 200 6 \"call the 2nd player \\\"Computer\\\"\"",
  };
  for (const Prompt& p : prompts) {
    expected.push_back("text 80 300 10 " + Quoted(p.prompt));
    for (const Echo& echo : p.echoes) {
      const int x = 80 + TextWidth(p.prompt) + TextWidth(echo.before);
      expected.push_back("text " + std::to_string(x) + " 300 2 " + Quoted(echo.key));
    }
  }
  EXPECT_EQ(Texts(), expected);
}

TEST_F(NamesTest, EachNameAndItsPromptAreWipedAndTheHelpStays) {
  Run("type abc\nkey enter\ntype defghijklm\n");
  PlayerNames names;
  AskPlayerNames(names);
  const Framebuffer& screen = TheScreen();
  int inkInLine = 0;
  int helpInk = 0;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      if (screen.At(x, y) == 0) continue;
      if (x >= 70 && y >= 290 && y <= 400) ++inkInLine;
      if (screen.At(x, y) == 6 && y < 220) ++helpInk;
    }
  }
  EXPECT_EQ(inkInLine, 0);
  EXPECT_GT(helpInk, 0);
  EXPECT_EQ(CountColour(2) + CountColour(10), 0);
}

TEST_F(NamesTest, TheHelpClearsTheScreenAndLeavesTheTextLeftJustified) {
  Run("");
  FilledBar(0, 0, 639, 479, 4);
  ShowNamesHelp();
  EXPECT_EQ(CountColour(4), 0);
  EXPECT_EQ(TheDrawState().text.horizontal, LeftText);
  EXPECT_EQ(TheDrawState().text.vertical, CenterText);
}

}  // namespace
