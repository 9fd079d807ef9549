// The command line of vorlen-kesh: the window's options, their errors, and the game's words.
#include "shell/options.h"

#include <gtest/gtest.h>

#include <cctype>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;
using Action = CommandLine::Action;

TEST(CommandLine, NothingPlaysWithDefaults) {
  const CommandLine line = ParseCommandLine({});
  EXPECT_EQ(line.action, Action::Play);
  EXPECT_FALSE(line.fullscreen);
  EXPECT_FALSE(line.mute);
  EXPECT_EQ(line.scale, 0);
  EXPECT_TRUE(line.gameArgs.empty());
}

TEST(CommandLine, WindowOptionsAreTakenAndEverythingElseGoesToTheGameInOrder) {
  const std::string longWord(100000, 'x');
  const CommandLine line = ParseCommandLine(
      {"endoff", "--mute", "introoff", "--scale", "3", "--frobnicate", "", "--fullscreen", "-h",
       longWord, "mintrooff", "mendoff", "\x01\n", "a\nb\r\x1b[2J", "\xff\xfe\xc3"});
  ASSERT_EQ(line.action, Action::Play);
  EXPECT_TRUE(line.mute);
  EXPECT_TRUE(line.fullscreen);
  EXPECT_EQ(line.scale, 3);
  EXPECT_EQ(line.gameArgs,
            (Args{"endoff", "introoff", "--frobnicate", "", "-h", longWord, "mintrooff", "mendoff",
                  "\x01\n", "a\nb\r\x1b[2J", "\xff\xfe\xc3"}));
}

TEST(CommandLine, EveryWordAfterTwoDashesGoesToTheGame) {
  const struct {
    Args args;
    bool mute;
    Args gameArgs;
  } cases[] = {
      {{"--mute", "--", "--scale", "0", "--help", "--", "introoff"},
       true,
       {"--scale", "0", "--help", "--", "introoff"}},
      {{"endoff", "--", "--mute"}, false, {"endoff", "--mute"}},
      {{"--"}, false, {}},
  };
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    ASSERT_EQ(line.action, Action::Play) << c.args.size();
    EXPECT_EQ(line.mute, c.mute) << c.args.size();
    EXPECT_EQ(line.gameArgs, c.gameArgs);
  }
}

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
  };
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.action, Action::Play) << c.args.back();
    EXPECT_EQ(line.scale, c.scale) << c.args.back();
    EXPECT_TRUE(line.gameArgs.empty());
  }
}

TEST(CommandLine, BadScalesAreRefusedWithOneLine) {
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
  };
  for (const Args& args : cases) {
    const CommandLine line = ParseCommandLine(args);
    EXPECT_EQ(line.action, Action::Refuse) << args.back();
    EXPECT_NE(line.error.find("--scale"), std::string::npos) << line.error;
    EXPECT_NE(line.error.find("1 to 16"), std::string::npos) << line.error;
    for (const char c : line.error) {
      EXPECT_GE(static_cast<unsigned char>(c), 0x20) << line.error;
      EXPECT_NE(c, 0x7f) << line.error;
    }
    // The value shown quoted, each of its bytes as at most four.
    EXPECT_LE(line.error.size(), 80 + 4 * args.back().size()) << line.error.substr(0, 100);
  }
  EXPECT_NE(ParseCommandLine({"--scale", "a\nb"}).error.find("\"a\\x0ab\""), std::string::npos);
}

TEST(CommandLine, HelpAndVersionEndAtOnce) {
  EXPECT_EQ(ParseCommandLine({"--help"}).action, Action::Help);
  EXPECT_EQ(ParseCommandLine({"introoff", "--help", "--scale", "0"}).action, Action::Help);
  EXPECT_EQ(ParseCommandLine({"--version"}).action, Action::Version);
  EXPECT_EQ(VersionLine().rfind("The Ultimate Vorlen Kesh ", 0), 0u);
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(VersionLine().back()))) << VersionLine();
  const std::string usage = UsageText();
  for (const char* word : {"--fullscreen", "--scale N", "--mute", "--help", "--version", "introoff",
                           "mintrooff", "endoff", "mendoff", "F12"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
}

}  // namespace
