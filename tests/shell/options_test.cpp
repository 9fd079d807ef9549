// The command line of vorlen-kesh: the window's options, their errors, and the game's words.
#include "shell/options.h"

#include <gtest/gtest.h>

#include <cctype>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;
using Action = CommandLine::Action;

// Settings are compared whole with a default SettingsChoice, so with no words each option must
// stay unset, which is not the same as being set to false.
TEST(CommandLine, NothingPlaysWithDefaults) {
  const CommandLine line = ParseCommandLine({});
  EXPECT_EQ(line.action, Action::Play);
  EXPECT_EQ(line.settings, SettingsChoice{});
  EXPECT_FALSE(line.save);
  EXPECT_TRUE(line.gameArgs.empty());
}

TEST(CommandLine, WindowOptionsAreTakenAndEverythingElseGoesToTheGameInOrder) {
  // A hundred thousand characters in one word show that the game's words are passed on whole,
  // whatever their length.
  const std::string longWord(100000, 'x');
  // The window's options stand between the game's words, and "3" must vanish with --scale as its
  // value. Unknown options, an empty word, "-h", control bytes and bytes that are not valid UTF-8
  // are no errors here: they reach the game byte for byte.
  const CommandLine line = ParseCommandLine(
      {"endoff", "--mute", "introoff", "--scale", "3", "--frobnicate", "", "--fullscreen", "-h",
       longWord, "mintrooff", "mendoff", "\x01\n", "a\nb\r\x1b[2J", "\xff\xfe\xc3"});
  ASSERT_EQ(line.action, Action::Play);
  EXPECT_EQ(line.settings.mute, true);
  EXPECT_EQ(line.settings.fullscreen, true);
  EXPECT_EQ(line.settings.scale, 3);
  // An option that was not given stays nullopt even when others around it are set.
  EXPECT_EQ(line.settings.filter, std::nullopt);
  EXPECT_FALSE(line.save);
  EXPECT_EQ(line.gameArgs,
            (Args{"endoff", "introoff", "--frobnicate", "", "-h", longWord, "mintrooff", "mendoff",
                  "\x01\n", "a\nb\r\x1b[2J", "\xff\xfe\xc3"}));
}

// Only the first "--" is dropped; a second one is a word like the rest. Before it options still
// work, so "--mute" counts in the first case, while "--scale 0" and "--help" after it neither
// refuse the line nor ask for help.
TEST(CommandLine, EveryWordAfterTwoDashesGoesToTheGame) {
  const struct {
    Args args;
    std::optional<bool> mute;
    Args gameArgs;
  } cases[] = {
      {{"--mute", "--", "--scale", "0", "--help", "--", "introoff"},
       true,
       {"--scale", "0", "--help", "--", "introoff"}},
      {{"endoff", "--", "--mute", "--save", "--filter", "x"},
       std::nullopt,
       {"endoff", "--mute", "--save", "--filter", "x"}},
      {{"--"}, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    // The number of words names the failing case: the three have 7, 6 and 1.
    ASSERT_EQ(line.action, Action::Play) << c.args.size();
    EXPECT_EQ(line.settings.mute, c.mute) << c.args.size();
    EXPECT_FALSE(line.save);
    EXPECT_EQ(line.gameArgs, c.gameArgs);
  }
}

// Both spellings, "--scale N" and "--scale=N", give the same result, the number is read as decimal
// ("07" is 7), and the last one given wins. "auto" is stored as 0, a value that cannot be typed as
// a number, since "0" itself is refused.
TEST(CommandLine, GoodScales) {
  const struct {
    Args args;
    int scale;
  } cases[] = {
      {{"--scale", "1"}, 1},
      {{"--scale", "16"}, 16},
      {{"--scale=2"}, 2},
      {{"--scale", "07"}, 7},
      {{"--scale", "2", "--scale", "5"}, 5},
      // Leading zeros, however many.
      {{"--scale", "0000000016"}, 16},
      {{"--scale=000001"}, 1},
      // auto: the largest that fits, over a scale given before or saved.
      {{"--scale", "auto"}, 0},
      {{"--scale", "4", "--scale=auto"}, 0},
  };
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.action, Action::Play) << c.args.back();
    // An unset optional never equals a number, so for "auto" this also proves that 0 was really
    // stored and the option not just ignored.
    EXPECT_EQ(line.settings.scale, c.scale) << c.args.back();
    EXPECT_TRUE(line.gameArgs.empty());
  }
}

TEST(CommandLine, BadScalesAreRefusedWithOneLine) {
  // The long numbers guard against overflow: 18446744073709551617 is 2^64 + 1 and would wrap round
  // to a valid 1 in 64 bits. In the case with "--mute", the word after --scale is taken as its
  // value even though it looks like an option, so the line is refused.
  const Args cases[] = {
      {"--scale"},
      {"--scale", "0"},
      {"--scale", "17"},
      {"--scale", "-2"},
      {"--scale", "+2"},
      {"--scale", "2.5"},
      {"--scale", " 2"},
      {"--scale", "2x"},
      {"--scale", ""},
      {"--scale="},
      {"--scale=abc"},
      {"--scale", "99999999999"},
      {"--scale", "a\nb"},
      {"introoff", "--scale", "--mute"},
      {"--scale", "-1"},
      {"--scale", "1.5"},
      {"--scale=0"},
      {"--scale=17"},
      {"--scale", "0000"},
      {"--scale", "00017"},
      {"--scale", "18446744073709551617"},
      {"--scale", std::string(100000, '9')},
      {"--scale", "\xff\xc3"},
      {"--scale", "AUTO"},
      {"--scale=auto2"},
      {"--scale="},
  };
  for (const Args& args : cases) {
    const CommandLine line = ParseCommandLine(args);
    EXPECT_EQ(line.action, Action::Refuse) << args.back();
    EXPECT_NE(line.error.find("--scale"), std::string::npos) << line.error;
    EXPECT_NE(line.error.find("1 to 16"), std::string::npos) << line.error;
    // The refused value is repeated in the message, so a raw newline or escape in it would break
    // the single line. The cast matters where char is signed: a byte such as 0xff would be
    // negative there and fail the comparison.
    for (const char c : line.error) {
      EXPECT_GE(static_cast<unsigned char>(c), 0x20) << line.error;
      EXPECT_NE(c, 0x7f) << line.error;
    }
    // The value shown quoted, each of its bytes as at most four.
    EXPECT_LE(line.error.size(), 80 + 4 * args.back().size()) << line.error.substr(0, 100);
  }
  // The newline byte must appear as the four characters \x0a, between the quotes that surround the
  // value.
  EXPECT_NE(ParseCommandLine({"--scale", "a\nb"}).error.find("\"a\\x0ab\""), std::string::npos);
}

// A flag's opposite stores false instead of clearing the setting, so "--no-mute" differs from
// saying nothing. "--save" is kept apart from the settings and changes none of them.
TEST(CommandLine, FilterFlagsAndSave) {
  const struct {
    Args args;
    SettingsChoice settings;
    bool save;
  } cases[] = {
      {{"--filter", "sharp"}, {.filter = ScaleFilter::Sharp}, false},
      {{"--filter=whole"}, {.filter = ScaleFilter::Whole}, false},
      {{"--filter", "whole", "--filter=sharp"}, {.filter = ScaleFilter::Sharp}, false},
      // The later of a flag and its opposite counts.
      {{"--fullscreen", "--no-fullscreen", "--no-mute", "--mute"},
       {.fullscreen = false, .mute = true},
       false},
      {{"--no-fullscreen", "--fullscreen"}, {.fullscreen = true}, false},
      {{"--save"}, {}, true},
      {{"--scale", "2", "introoff", "--save", "--no-mute", "--filter", "sharp"},
       {.scale = 2, .filter = ScaleFilter::Sharp, .mute = false},
       true},
  };
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    ASSERT_EQ(line.action, Action::Play) << c.args.back();
    // Comparing the whole struct also catches a setting that no word of the case asked for.
    EXPECT_EQ(line.settings, c.settings) << c.args.back();
    EXPECT_EQ(line.save, c.save) << c.args.back();
  }
  // Near misses are the game's words.
  EXPECT_EQ(ParseCommandLine({"--saved", "--filter-sharp", "--no-scale", "--nomute"}).gameArgs,
            (Args{"--saved", "--filter-sharp", "--no-scale", "--nomute"}));
}

TEST(CommandLine, ScreensFileIsTakenAndAnEmptyOneRefused) {
  EXPECT_EQ(ParseCommandLine({"--screens", "a b"}).screensPath, "a b");
  EXPECT_EQ(ParseCommandLine({"--screens=x", "introoff"}).screensPath, "x");
  EXPECT_EQ(ParseCommandLine({"introoff"}).screensPath, "");
  // No next word, nothing after the equals sign and an empty next word all end in the same
  // message.
  for (const Args& args : {Args{"--screens"}, Args{"--screens="}, Args{"--screens", ""}}) {
    const CommandLine line = ParseCommandLine(args);
    EXPECT_EQ(line.action, Action::Refuse) << args.size();
    EXPECT_EQ(line.error, "vorlen-kesh: --screens needs a file");
  }
}

// Names must match exactly: capitals and spaces at either end are not forgiven, and a following
// "--mute" is taken as the filter's name.
TEST(CommandLine, BadFiltersAreRefusedWithOneLine) {
  const Args cases[] = {
      {"--filter"},           {"--filter", ""},
      {"--filter="},          {"--filter", "Sharp"},
      {"--filter", "smooth"}, {"--filter", " whole"},
      {"--filter=sharp "},    {"--filter", "--mute"},
      {"--filter", "a\nb"},   {"introoff", "--save", "--filter"},
  };
  for (const Args& args : cases) {
    const CommandLine line = ParseCommandLine(args);
    EXPECT_EQ(line.action, Action::Refuse) << args.back();
    // Searching backwards from position 0 can match only at the very start, so this tests a prefix
    // and leaves the rest of the message free to quote the value.
    EXPECT_EQ(line.error.rfind("vorlen-kesh: --filter needs whole or sharp", 0), 0u) << line.error;
    for (const char c : line.error) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << line.error;
  }
  EXPECT_NE(ParseCommandLine({"--filter", "a\nb"}).error.find("\"a\\x0ab\""), std::string::npos);
}

// "--help" settles the result as soon as it is met, so the bad "--scale 0" behind it is not
// reported.
TEST(CommandLine, HelpAndVersionEndAtOnce) {
  EXPECT_EQ(ParseCommandLine({"--help"}).action, Action::Help);
  EXPECT_EQ(ParseCommandLine({"introoff", "--help", "--scale", "0"}).action, Action::Help);
  EXPECT_EQ(ParseCommandLine({"--version"}).action, Action::Version);
  EXPECT_EQ(VersionLine().rfind("The Ultimate Vorlen Kesh ", 0), 0u);
  // A digit as the last character also means that the line carries no newline of its own.
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(VersionLine().back()))) << VersionLine();
  const std::string usage = UsageText();
  for (const char* word : {"--fullscreen", "--no-fullscreen", "--scale N", "--filter F", "--mute",
                           "--no-mute", "--save", "--help", "--version", "introoff", "mintrooff",
                           "endoff", "mendoff", "F12", "whole (the default)", "settings.ini"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
  // It fits a terminal of 80 columns.
  for (std::size_t from = 0; from < usage.size();) {
    const std::size_t end = usage.find('\n', from);
    // This has to stop the test: npos + 1 wraps to 0, and the loop would start again from the top
    // for ever. It also requires the usage text to end with a newline.
    ASSERT_NE(end, std::string::npos);
    // The width is counted in bytes, without the newline.
    EXPECT_LE(end - from, 80u) << usage.substr(from, end - from);
    from = end + 1;
  }
}

}  // namespace
