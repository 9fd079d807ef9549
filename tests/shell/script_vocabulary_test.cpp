// The script's lines in the game's terms: read by the table's rows with their ranges and messages,
// written back as they read, and refused on a screen they do not fit.
#include "shell/script_vocabulary.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "platform/headless/script.h"

namespace {

// Reads script text with the game's vocabulary, giving either a script or the number and message
// of the line that failed. The tests take a line through its stages: reading makes a Symbol action
// that holds a row's index and three numbers, LineOf finds the row again, and the row's write
// turns the numbers back into text. ResolveSymbol comes last and needs the shown screen and the
// row being entered. Reading thus checks only the table's fixed ranges, while the fit to a
// particular board is tested separately.
Result<Script, ScriptError> Read(const std::string& source) {
  return ReadScript(source, &GameVocabulary());
}

// Each kept with its numbers, to be made into pointer actions when due.
TEST(ScriptVocabulary, ReadsTheLinesInTheGamesTerms) {
  const auto script = Read(
      "choose menu 7\nchoose monitor mono\nchoose size 4 6\ncount 32767\n"
      "drag colour 3 to hole 2\n!drag colour 10 to hole 1 row 0\npin black\npin white\ntitle\n");
  ASSERT_TRUE(script) << script.Why().message;
  // Each action carries three numbers, and those its line does not use are 0. A drag without a row
  // has -1 in the third place, because 0 is a row that can be named, as the second drag does.
  const struct {
    std::string_view command;
    std::string_view word;
    std::array<int, 3> args;
  } expected[] = {
      {"choose", "menu", {7, 0, 0}}, {"choose", "monitor", {0, 0, 0}},
      {"choose", "size", {4, 6, 0}}, {"count", "", {32767, 0, 0}},
      {"drag", "", {3, 2, -1}},      {"drag", "", {10, 1, 0}},
      {"pin", "", {1, 0, 0}},        {"pin", "", {0, 0, 0}},
      {"title", "", {0, 0, 0}},
  };
  // The sizes must agree before the loop, which indexes the script's actions by the position in
  // this table.
  ASSERT_EQ(script->actions.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const Action& action = script->actions[i];
    EXPECT_EQ(action.kind, ActionKind::Symbol) << i;
    const ScriptLine* line = LineOf(action);
    ASSERT_NE(line, nullptr) << i;
    EXPECT_EQ(line->command, expected[i].command) << i;
    EXPECT_EQ(line->word, expected[i].word) << i;
    EXPECT_EQ(action.args, expected[i].args) << i;
    // Only the sixth line, at index 5, begins with "!", and the mark must not leak to its
    // neighbours.
    EXPECT_EQ(action.atOnce, i == 5) << i;
    EXPECT_TRUE(line->inRange(action.args)) << i;
  }
}

TEST(ScriptVocabulary, ReportsTheFirstLineItCannotRead) {
  const std::pair<const char*, int> cases[] = {
      {"choose\n", 1},
      {"choose menu 8\n", 1},
      {"choose menu 0\n", 1},
      {"choose monitor green\n", 1},
      {"choose size 4\n", 1},
      {"choose size 4 11\n", 1},
      {"count 32768\n", 1},
      {"count -1\n", 1},
      {"drag colour 3\n", 1},
      {"drag colour 11 to hole 2\n", 1},
      {"drag colour 3 to hole 2 row 13\n", 1},
      {"drag colour 3 to hole 2 line 1\n", 1},
      {"drag peg 3 to hole 2\n", 1},
      {"pin red\n", 1},
      {"title now\n", 1},
      {"title\n\ncount 1 2\n", 3},
  };
  for (const auto& [source, line] : cases) {
    const auto script = Read(source);
    ASSERT_FALSE(script) << source;
    EXPECT_EQ(script.Why().line, line) << source;
    EXPECT_FALSE(script.Why().message.empty()) << source;
  }
}

TEST(ScriptVocabulary, SaysWhatIsWrongWithALineInTheGamesTerms) {
  // A message repeats the part that was understood and quotes the rest. The understood part is
  // written from the numbers read, so "count 007 x" is reported as "count 7". Where the line
  // simply ends too early there is nothing to quote, and the "not ..." part is left out.
  const std::pair<const char*, const char*> cases[] = {
      {"pin white to hole 2", "pin white takes nothing after it, not \"to hole 2\""},
      {"pin red", "pin needs black or white, not \"red\""},
      {"pin", "pin needs black or white"},
      {"choose menu 2 3", "choose menu 2 takes nothing after it, not \"3\""},
      {"choose menu 9", "choose menu needs an item from 1 to 7, not \"9\""},
      {"choose monitor colour x", "choose monitor colour takes nothing after it, not \"x\""},
      {"choose size 4 6 7", "choose size 4 6 takes nothing after it, not \"7\""},
      {"choose size 4 11", "choose size needs holes and colours from 1 to 10, not \"11\""},
      {"choose frobs", "choose needs menu, monitor or size, not \"frobs\""},
      {"choose", "choose needs menu, monitor or size"},
      {"count 5 6", "count 5 takes nothing after it, not \"6\""},
      {"count 007 x", "count 7 takes nothing after it, not \"x\""},
      {"drag colour 1 to hole", "drag needs colour K to hole H, and may add row R (0 to 12)"},
      {"drag colour 1 to hole 2 line 1",
       "drag colour 1 to hole 2 may add only row R (0 to 12), not \"line 1\""},
      {"drag colour 1 to hole 2 row 13", "drag: row needs a number from 0 to 12, not \"13\""},
      {"drag colour 1 to hole 2 row 3 x",
       "drag colour 1 to hole 2 row 3 takes nothing after it, not \"x\""},
      {"title now", "title takes nothing after it, not \"now\""},
  };
  for (const auto& [source, message] : cases) {
    const auto script = Read(source);
    ASSERT_FALSE(script) << source;
    EXPECT_EQ(script.Why().message, message) << source;
  }
}

// Every row writes a line that reads back as its own row and numbers, at the ends of its ranges.
TEST(ScriptVocabulary, EveryRowWritesWhatItReads) {
  // The triples are shared by all rows, so each must suit several meanings: {7, 10, 12} is the
  // last menu item, but also a drag of colour 7 to hole 10 in row 12. A new row needs at least one
  // triple inside its ranges to be tried at all.
  const std::array<int, 3> numbers[] = {{1, 1, -1}, {7, 10, 12}, {0, 1, 0}, {1, 2, 3}};
  for (std::size_t row = 0; row < ScriptLines().size(); ++row) {
    const ScriptLine& line = ScriptLines()[row];
    for (const std::array<int, 3>& args : numbers) {
      if (!line.inRange(args)) continue;
      const std::string written = line.write(args);
      const auto script = Read(written);
      ASSERT_TRUE(script) << written << ": " << script.Why().message;
      ASSERT_EQ(script->actions.size(), 1u) << written;
      // The symbol is the row's index in ScriptLines(), so a line that was read back by a
      // different row is caught here.
      EXPECT_EQ(script->actions[0].symbol, static_cast<int>(row)) << written;
      // The numbers a row does not use read as 0.
      std::array<int, 3> read = script->actions[0].args;
      EXPECT_TRUE(line.inRange(read)) << written;
      // The texts are compared, not the numbers, because unused numbers are lost on the way: for a
      // menu line {1, 2, 3} comes back as {1, 0, 0}, yet both write the same line.
      EXPECT_EQ(line.write(read), written) << written;
    }
  }
}

TEST(ScriptVocabulary, RefusesALineOnAScreenItDoesNotFit) {
  const ShownScreen none;
  const ShownScreen menu{ScreenKind::Menu};
  const ShownScreen board{ScreenKind::Board, 4, 6};
  const struct {
    const char* line;
    // The cases only refer to the three screens above, which must therefore outlive the table.
    const ShownScreen& screen;
    // Here -1 means that no row is being entered, so a drag that names no row has none to fall
    // back on.
    int entryRow;
    const char* error;
  } cases[] = {
      {"pin black", menu, -1, "pin needs the board screen, not the menu screen"},
      {"choose menu 1", none, -1, "choose menu needs the menu screen, not none yet"},
      {"choose size 4 6", board, 0,
       "choose size needs the difficulty screen, not the board screen"},
      {"drag colour 7 to hole 1", board, 0, "drag: the board has 4 holes and 6 colours"},
      {"drag colour 1 to hole 5 row 1", board, 0, "drag: the board has 4 holes and 6 colours"},
      {"drag colour 1 to hole 1", board, -1,
       "drag: no row is being entered yet; name it with row R"},
  };
  for (const auto& c : cases) {
    const auto script = Read(c.line);
    // Every line here must read well, so that the refusal comes from the screen alone: colour 7 is
    // within the table's 1 to 10 but not among the 6 on this board.
    ASSERT_TRUE(script) << c.line;
    std::string error;
    const auto actions =
        ResolveSymbol(script->actions.at(0), ScriptPlace{c.screen, c.entryRow}, error);
    EXPECT_FALSE(actions) << c.line;
    EXPECT_EQ(error, c.error) << c.line;
  }
}

}  // namespace
