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
  const std::string longWord(5000, 'x');
  const CommandLine line =
      ParseCommandLine({"endoff", "--mute", "introoff", "--scale", "3", "--frobnicate", "",
                        "--fullscreen", "-h", longWord, "mintrooff", "mendoff", "\x01\n"});
  ASSERT_EQ(line.action, Action::Play);
  EXPECT_TRUE(line.mute);
  EXPECT_TRUE(line.fullscreen);
  EXPECT_EQ(line.scale, 3);
  EXPECT_EQ(line.gameArgs, (Args{"endoff", "introoff", "--frobnicate", "", "-h", longWord,
                                 "mintrooff", "mendoff", "\x01\n"}));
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
      {"--scale"},         {"--scale", "0"},
      {"--scale", "17"},   {"--scale", "-2"},
      {"--scale", "+2"},   {"--scale", "2.5"},
      {"--scale", " 2"},   {"--scale", "2x"},
      {"--scale", ""},     {"--scale="},
      {"--scale=abc"},     {"--scale", "99999999999"},
      {"--scale", "a\nb"}, {"introoff", "--scale", "--mute"},
  };
  for (const Args& args : cases) {
    const CommandLine line = ParseCommandLine(args);
    EXPECT_EQ(line.action, Action::Refuse) << args.back();
    EXPECT_NE(line.error.find("--scale"), std::string::npos) << line.error;
    EXPECT_NE(line.error.find("1 to 16"), std::string::npos) << line.error;
    EXPECT_EQ(line.error.find('\n'), std::string::npos) << line.error;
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
