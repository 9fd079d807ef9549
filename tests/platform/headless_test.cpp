// The headless runner: its script reader and its command line, and the ticks of its virtual
// clock.
#include "platform/headless/headless_host.h"
#include "platform/headless/runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string_view>
#include <tuple>

#include "platform/graphics.h"
#include "platform/headless/script.h"
#include "platform/runtime.h"
#include "support/graphics.h"

namespace {

// Reads a script that is expected to be good. A failure is reported with its line and message, and
// an empty script comes back so that the caller never dereferences a failed result; callers check
// the size or use at() before they look at an action.
Script Read(const std::string& source) {
  const auto script = ReadScript(source);
  EXPECT_TRUE(script) << "line " << script.Why().line << ": " << script.Why().message;
  return script ? *script : Script{};
}

TEST(ScriptReader, ReadsEveryActionAndSkipsBlankAndCommentLines) {
  const Script script = Read(
      "# a comment\n"
      "\n"
      "move 10 -20\n"
      "press right\r\n"
      "release left\n"
      "click 100 220\n"
      "key f10\n"
      "key #\n"
      "type Ann Lee\n"
      "wait 250\n"
      "await Hit right key of mouse\n"
      "!press left\n"
      "shot board.png\n"
      "pixel 639 479 15\n");
  // The twelve action lines give 14 actions because the click counts for three. The test stops
  // here if the count is off, as the indexing below would run past the end.
  ASSERT_EQ(script.actions.size(), 14u);
  const std::vector<Action>& a = script.actions;
  EXPECT_EQ(a[0].kind, ActionKind::Move);
  EXPECT_EQ(a[0].line, 3);
  EXPECT_EQ(a[0].y, -20);
  EXPECT_EQ(a[1].kind, ActionKind::Press);
  EXPECT_EQ(a[1].buttons, RightButton);
  EXPECT_EQ(a[2].kind, ActionKind::Release);
  EXPECT_EQ(a[2].buttons, LeftButton);
  // A click is three actions of one line.
  EXPECT_EQ(a[3].kind, ActionKind::Move);
  EXPECT_EQ(a[4].kind, ActionKind::Press);
  EXPECT_EQ(a[5].kind, ActionKind::Release);
  EXPECT_EQ(a[5].line, 6);
  EXPECT_EQ(a[5].x, 100);
  // A key without a character is two codes, a 0 and then its scan code, as two reads of the
  // keyboard would deliver it.
  EXPECT_EQ(a[6].keys, (std::vector<int>{0, 68}));
  // A # begins a comment at the start of a line, but here it is the key itself.
  EXPECT_EQ(a[7].keys, (std::vector<int>{'#'}));
  EXPECT_EQ(a[8].keys, (std::vector<int>{'A', 'n', 'n', ' ', 'L', 'e', 'e'}));
  EXPECT_EQ(a[9].ms, 250);
  EXPECT_EQ(a[10].text, "Hit right key of mouse");
  // The leading ! sets atOnce and is otherwise no part of the action.
  EXPECT_TRUE(a[11].atOnce);
  EXPECT_FALSE(a[10].atOnce);
  EXPECT_EQ(a[12].text, "board.png");
  EXPECT_EQ(a[13].colour, 15);
}

TEST(ScriptReader, ReportsTheFirstLineItCannotRead) {
  // The pixel lines go one past each limit; 639, 479 and 15 themselves are read in the test above.
  // A ! is refused in front of wait and await, and the last case shows that good lines ahead of
  // the bad one do not shift the number reported.
  const std::pair<const char*, int> cases[] = {
      {"jump 1 2\n", 1},
      {"move 1\n", 1},
      {"move 1 2 3\n", 1},
      {"move one 2\n", 1},
      {"\n# fine\npress middle\n", 3},
      {"click 5\n", 1},
      {"key\n", 1},
      {"key ab\n", 1},
      {"key f11\n", 1},
      {"type\n", 1},
      {"wait -1\n", 1},
      {"wait 1.5\n", 1},
      {"await\n", 1},
      {"!wait 10\n", 1},
      {"!await x\n", 1},
      {"shot\n", 1},
      {"pixel 640 0 1\n", 1},
      {"pixel 0 480 1\n", 1},
      {"pixel 0 0 16\n", 1},
      {"move 1 2\nmove 3 4\npixel 1 2\n", 3},
  };
  for (const auto& [source, line] : cases) {
    const auto script = ReadScript(source);
    ASSERT_FALSE(script) << source;
    EXPECT_EQ(script.Why().line, line) << source;
    EXPECT_FALSE(script.Why().message.empty()) << source;
  }
}

// A program's own lines: "jump N", row 4 of its table, N from 1 to 9.
class JumpVocabulary final : public ScriptVocabulary {
 public:
  // The reader asks this before it hands over a line. A word that is not known here ends as an
  // unknown action.
  bool Knows(std::string_view command) const override { return command == "jump"; }
  // Fills in just the symbol and its arguments. The kind, the line number and atOnce are left to
  // ReadScript, which the test below checks.
  Result<Done> Read(std::string_view, std::string_view rest, Action& action) const override {
    const auto n = ScriptNumber(TakeScriptWord(rest), 1, 9);
    // TakeScriptWord removes the word it returns from rest, so anything still there is a word too
    // many. A missing number, or one outside 1 to 9, fails the same way.
    if (!n || !rest.empty()) return Failure("jump needs 1 to 9");
    action.symbol = 4;
    action.args = {static_cast<int>(*n), 0, 0};
    return Done{};
  }
};

TEST(ScriptReader, ReadsTheProgramsOwnLinesWithItsVocabularyOnly) {
  const JumpVocabulary jump;
  // The ! is gone by the time the vocabulary sees the command, since Knows compares with "jump"
  // alone. The extra spaces around the 3 do no harm.
  const auto script = ReadScript("move 1 2\n!jump  3 \n", &jump);
  ASSERT_TRUE(script) << script.Why().message;
  ASSERT_EQ(script->actions.size(), 2u);
  const Action& a = script->actions[1];
  EXPECT_EQ(a.kind, ActionKind::Symbol);
  EXPECT_EQ(a.symbol, 4);
  EXPECT_EQ(a.args, (std::array<int, 3>{3, 0, 0}));
  EXPECT_EQ(a.line, 2);
  EXPECT_TRUE(a.atOnce);

  // The vocabulary's own message comes through unchanged. Without a vocabulary, or with one that
  // does not know the word, the reader gives its own message, and the line number is 2 either way.
  const std::tuple<const char*, const ScriptVocabulary*, std::string> refused[] = {
      {"move 1 2\njump 10\n", &jump, "jump needs 1 to 9"},
      {"move 1 2\njump 3\n", nullptr, "unknown action: \"jump\""},
      {"move 1 2\nchoose menu 1\n", nullptr, "unknown action: \"choose\""},
      {"move 1 2\ntitle\n", &jump, "unknown action: \"title\""},
  };
  for (const auto& [source, vocabulary, message] : refused) {
    const auto read = ReadScript(source, vocabulary);
    ASSERT_FALSE(read) << source;
    EXPECT_EQ(read.Why().line, 2) << source;
    EXPECT_EQ(read.Why().message, message) << source;
  }
}

TEST(ScriptReader, QuotesTheUsersWordsAndRefusesControlCharactersToType) {
  using namespace std::string_literals;
  // The sources are std::string because one of them holds a 0 byte, which would end a plain C
  // string early. In the messages, control characters become \x and two digits, quotes and
  // backslashes get a backslash, and the byte 0xff stands as it is.
  const std::pair<std::string, std::string> cases[] = {
      {"key \x01\n", "unknown key: \"\\x01\""},
      {"key a\rb\n", "unknown key: \"a\\x0db\""},
      {"jump\x1b[2J 1 2\n", "unknown action: \"jump\\x1b[2J\""},
      {"\xff\"\\\n", "unknown action: \"\xff\\\"\\\\\""},
      // Control keys go by name: a 0 would stand for a scan code, a 13 for Enter.
      {"type a\0b\n"s, "type needs a text without control characters"},
      {"type Ann\rLee\n", "type needs a text without control characters"},
      {"type a\tb\n", "type needs a text without control characters"},
  };
  for (const auto& [source, message] : cases) {
    const auto script = ReadScript(source);
    ASSERT_FALSE(script) << source;
    EXPECT_EQ(script.Why().line, 1) << source;
    EXPECT_EQ(script.Why().message, message) << source;
  }
  // Text beyond ASCII is typed byte by byte, as it stands, and so is 127.
  EXPECT_EQ(Read("type \x7f\xc3\xa9t\xc3\xa9\n").actions.at(0).keys,
            (std::vector<int>{0x7f, 0xc3, 0xa9, 't', 0xc3, 0xa9}));
}

TEST(ScriptReader, NamesEveryKeyWithoutACharacterByItsScanCode) {
  // The function keys run on from 59 for f1, so f10 is 59 + 9 = 68. A single letter stands for
  // itself, and its case is kept.
  const std::pair<const char*, std::vector<int>> cases[] = {
      {"enter", {13}},     {"escape", {27}},    {"backspace", {8}},  {"tab", {9}},
      {"up", {0, 72}},     {"down", {0, 80}},   {"left", {0, 75}},   {"right", {0, 77}},
      {"home", {0, 71}},   {"end", {0, 79}},    {"pageup", {0, 73}}, {"pagedown", {0, 81}},
      {"insert", {0, 82}}, {"delete", {0, 83}}, {"f1", {0, 59}},     {"f10", {0, 68}},
      {"a", {'a'}},        {"Z", {'Z'}},        {"space", {' '}},
  };
  for (const auto& [name, codes] : cases) {
    ASSERT_TRUE(KeyCodes(name)) << name;
    EXPECT_EQ(*KeyCodes(name), codes) << name;
  }
}

TEST(RunnerOptions, ReadsItsOwnOptionsAndHandsTheRestToTheProgram) {
  // The first word that is not an option, introoff, ends the runner's part. The --mute after it is
  // none of the runner's options and goes along to the program.
  const auto options =
      ParseRunnerOptions({"--script", "s.txt", "--trace", "t.txt", "--clock", "23:59:59.50",
                          "--seed", "42", "--fail-link", "3", "introoff", "--mute"});
  ASSERT_TRUE(options) << options.Why();
  EXPECT_EQ(*options->scriptPath, "s.txt");
  EXPECT_EQ(*options->tracePath, "t.txt");
  EXPECT_EQ(options->clock.hour, 23);
  EXPECT_EQ(options->clock.hundredths, 50);
  EXPECT_EQ(*options->seed, 42u);
  EXPECT_EQ(options->failLink, 3);
  EXPECT_EQ(options->programArgs, (std::vector<std::string>{"introoff", "--mute"}));

  const auto monkey = ParseRunnerOptions({"--monkey", "7", "--events", "50", "introoff"});
  ASSERT_TRUE(monkey) << monkey.Why();
  EXPECT_EQ(*monkey->monkeySeed, 7u);
  EXPECT_EQ(monkey->monkeyEvents, 50);
  EXPECT_EQ(monkey->programArgs, (std::vector<std::string>{"introoff"}));

  // --where takes two arguments, the screen and the line, whereas --picture takes its four
  // numbers, x, y, width and height, in one.
  const auto where =
      ParseRunnerOptions({"--where", "board 2 2", "row 3 pin 1", "--picture", "100 0 1280 960"});
  ASSERT_TRUE(where) << where.Why();
  EXPECT_EQ(*where->whereScreen, "board 2 2");
  EXPECT_EQ(where->whereLine, "row 3 pin 1");
  ASSERT_TRUE(where->wherePicture);
  EXPECT_EQ(where->wherePicture->x, 100);
  EXPECT_EQ(where->wherePicture->height, 960);

  // The -- ends the runner's options and is itself dropped, so a --seed meant for the program gets
  // through to it.
  const auto dashed = ParseRunnerOptions({"--seed", "1", "--", "--seed", "endoff"});
  ASSERT_TRUE(dashed);
  EXPECT_EQ(dashed->programArgs, (std::vector<std::string>{"--seed", "endoff"}));
}

TEST(RunnerOptions, RefusesWhatItCannotRead) {
  // Every clock field needs two plain digits, without a sign, and the hour stops at 23. --events
  // is refused without --monkey and --picture without --where, counts and sizes of 0 are refused,
  // and --where leaves no room for words for the program.
  const std::vector<std::vector<std::string>> cases = {
      {"--script"},
      {"--clock", "12:00"},
      {"--clock", "24:00:00.00"},
      {"--clock", "1:2:3.4"},
      {"--clock", "-1:00:00.00"},
      {"--clock", "00:-1:00.00"},
      {"--clock", "00:00:+1.00"},
      {"--clock", "00:00:00.-1"},
      {"--clock", "0x:00:00.00"},
      {"--seed", "-1"},
      {"--seed", "x"},
      {"--fail-link", "0"},
      {"--fail-link", "2x"},
      {"--frobnicate"},
      {"--monkey"},
      {"--monkey", "-3"},
      {"--events", "10"},
      {"--monkey", "1", "--events", "0"},
      // The runner's options after a word for the program would go to the program.
      {"--boxes", "junk", "--monkey", "1", "--events", "10"},
      {"introoff", "--seed", "1", "--", "endoff"},
      {"--where", "menu", "choose menu 2", "extra"},
      {"--where", "menu", "choose menu 2", "--", "extra"},
      {"--picture", "0 0 640 480"},
      {"--where", "menu", "prompt", "--picture"},
      {"--where", "menu", "prompt", "--picture", "0 0 640"},
      {"--where", "menu", "prompt", "--picture", "0 0 640 480 1"},
      {"--where", "menu", "prompt", "--picture", "0 0 640 0"},
      {"--where", "menu", "prompt", "--picture", "-1 0 640 480"},
  };
  for (const auto& args : cases) {
    const auto options = ParseRunnerOptions(args);
    ASSERT_FALSE(options) << args[0];
    EXPECT_FALSE(options.Why().empty());
  }
}

TEST(RunnerOptions, AnUnknownOptionIsShownQuotedOnOneLine) {
  const auto control = ParseRunnerOptions({"--seed", "1", "--frob\nnicate\x1b", "x"});
  ASSERT_FALSE(control);
  EXPECT_EQ(control.Why(), "unknown option: \"--frob\\x0anicate\\x1b\"");
  // --boxes takes no value, so junk is already a word for the program. A runner's option after it
  // is refused with a message instead of being passed on unseen.
  const auto late = ParseRunnerOptions({"--boxes", "junk", "--monkey", "1"});
  ASSERT_FALSE(late);
  EXPECT_EQ(late.Why(),
            "--monkey after \"junk\", a word for the program: the runner's options come first");
}

// Tick times, exact to the microsecond, far past the three months where k × 65536 × 10^6 wraps.
TEST(TickMicroseconds, ExactForEveryTickTheClockCanReach) {
  // The values step over the places where a shorter calculation would break: either side of a
  // whole TickDenominator, and 140737488355 with its successor, between which tick × 65536 × 1000
  // passes 2^63.
  for (const std::int64_t tick :
       {std::int64_t{0}, std::int64_t{1}, std::int64_t{18}, TickDenominator - 1, TickDenominator,
        std::int64_t{140737488355}, std::int64_t{140737488356}, std::int64_t{1} << 40,
        std::int64_t{99999999999999}}) {
    // The tick is widened to 128 bits before it is multiplied, because the product for the largest
    // one is about 6.6 × 10^24 while 64 bits end near 9.2 × 10^18. The division then drops the
    // fraction of a microsecond, and TickMicroseconds must round the same way.
    const auto exact = static_cast<std::int64_t>(static_cast<__int128>(tick) * TickNumerator *
                                                 1000000 / TickDenominator);
    EXPECT_EQ(TickMicroseconds(tick), exact) << tick;
  }
}

}  // namespace
