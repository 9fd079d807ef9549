/*
 * Checks that writing a screen's name and reading it back are inverse steps, and that a malformed
 * name is refused with a reason. A failed read tests as false and carries its message in Why,
 * which the assertions also print.
 */
#include "platform/shown_screen.h"

#include <gtest/gtest.h>

#include <string>

TEST(ShownScreen, EveryScreenReadsBackFromTheNameTheHostsWrite) {
  const ShownScreen screens[] = {
      {ScreenKind::Intro},        {ScreenKind::Monitor},
      {ScreenKind::Menu},         {ScreenKind::Difficulty},
      {ScreenKind::Count},        {ScreenKind::Names},
      {ScreenKind::End},          {ScreenKind::Board, 4, 6},
      {ScreenKind::Board, 10, 2}, {ScreenKind::Comparison, 2, 10},
  };
  for (const ShownScreen& screen : screens) {
    const std::string name = ScreenName(screen);
    const Result<ShownScreen> read = ReadScreenName(name);
    ASSERT_TRUE(read) << name << ": " << read.Why();
    EXPECT_EQ(*read, screen) << name;
  }
  // The round trip would also pass if both functions agreed on another spelling, so the text
  // itself is pinned here.
  EXPECT_EQ(ScreenName({ScreenKind::Board, 4, 6}), "board 4 6");
  EXPECT_EQ(ScreenName({}), "");
}

TEST(ShownScreen, ANameThatIsNoScreenOfTheGameSaysWhatIsWrong) {
  const struct {
    const char* name;
    const char* why;
  } cases[] = {
      {"", "no screen is called \"\""},
      {"boards 4 6", "no screen is called"},
      {"board 4", "needs its holes and colours"},
      {"board 1 6", "holes go from 2 to 10, not \"1\""},
      {"comparison 4 11", "colours go from 2 to 10, not \"11\""},
      {"board 4 6 7", "nothing after its holes and colours, not \"7\""},
      {"menu 4", "nothing after its name, not \"4\""},
  };
  for (const auto& c : cases) {
    const Result<ShownScreen> read = ReadScreenName(c.name);
    ASSERT_FALSE(read) << c.name;
    // Looks for a part of the message only, so its other words may change. The refused numbers 1
    // and 11 lie just outside the range 2 to 10.
    EXPECT_NE(read.Why().find(c.why), std::string::npos) << c.name << ": " << read.Why();
  }
}
