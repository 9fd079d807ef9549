// The result of a match: the tune for who won and the notice, shortened only for a tie.
#include "modes/match.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "platform/graphics.h"
#include "platform/headless/headless_host.h"
#include "platform/runtime.h"
#include "screens/colours.h"
#include "support/graphics.h"

namespace {

constexpr const char* ComputerWins = "music \"mlt75o1l8p4>cbmsb-a4.\"";
constexpr const char* HumanWins = "music \"t112o3l8p4c.c16ec4.gc>c4\"";
constexpr const char* Tie = "music \"mst130o3l4 p4gf+edmle8e8\"";

class MatchResultTest : public ::testing::Test {
 protected:
  // Graphics first, so that the host's trace sees the notice.
  void SetUp() override {
    OpenTestGraphics();
    InstallFonts();
    host = std::make_unique<HeadlessHost>(TimeOfDay{12, 0, 0, 0}, 1, &trace);
    SetHost(host.get());
  }
  void TearDown() override {
    SetTextListener(nullptr);
    SetHost(nullptr);
  }

  // The trace without its times.
  std::string Events() const {
    std::istringstream lines(trace.str());
    std::string events;
    for (std::string line; std::getline(lines, line);) {
      events += line.substr(line.find(' ') + 1) + "\n";
    }
    return events;
  }

  std::ostringstream trace;
  std::unique_ptr<HeadlessHost> host;
};

TEST_F(MatchResultTest, TheTuneAndTheNoticeSayWhoWon) {
  struct Case {
    int total1, total2;
    const char* first;
    const char* second;
    const char* tune;
    const char* notice;
  };
  const Case cases[] = {
      {10, 12, "Ann", "Bob", HumanWins, "Win Ann 10 tries at 12"},
      {12, 10, "Ann", "Bob", HumanWins, "Win Bob 10 tries at 12"},
      {12, 10, "Ann", "Computer", ComputerWins, "Win Computer 10 tries at 12"},
      {9, 10, "Ann", "Computer", HumanWins, "Win Ann 9 tries at 10"},
      // Only the name exactly as the names screen makes it is the computer.
      {12, 10, "Ann", "COMPUTER", HumanWins, "Win COMPUTER 10 tries at 12"},
      {12, 10, "Computer", "Ann", HumanWins, "Win Ann 10 tries at 12"},
      {7, 7, "Ann", "Computer", Tie, "Parita': Ann e Computer 7 mosse"},
      // A win is never shortened, however wide.
      {1, 240, "MMMMMMMMMM", "MMMMMMMMMM", HumanWins, "Win MMMMMMMMMM 1 tries at 240"},
  };
  for (const Case& c : cases) {
    trace.str("");
    ShowMatchResult(c.total1, c.total2, PlayerNames{{c.first, c.second}});
    EXPECT_EQ(Events(), std::string(c.tune) + "\ntext 319 448 12 \"" + c.notice + "\"\n")
        << c.first << " " << c.total1 << ", " << c.second << " " << c.total2;
  }
}

TEST_F(MatchResultTest, ATieTooWideLosesALetterOfEachNameAtATimeUntilItFits) {
  struct Case {
    int total;
    const char* first;
    const char* second;
    const char* notice;
  };
  // In the notice's script font M is 22 pixels wide, W 19 and each digit 14; "Parita':  e  10
  // mosse" is 210.
  const Case cases[] = {
      // 636 pixels: no shortening.
      {1, "MMMMMMMMMM", "MMMMMMMMMM", "Parita': MMMMMMMMMM e MMMMMMMMMM 1 mosse"},
      {10, "MMMMMMMMMM", "MMMMMMMMMW", "Parita': MMMMMMMMM e MMMMMMMMM 10 mosse"},
      // A total no match reaches, for several rounds: 762 pixels, 718, 674, 630.
      {2147483647, "MMMMMMMMMM", "MMMMMMMMMM", "Parita': MMMMMMM e MMMMMMM 2147483647 mosse"},
  };
  for (const Case& c : cases) {
    trace.str("");
    ShowMatchResult(c.total, c.total, PlayerNames{{c.first, c.second}});
    EXPECT_EQ(Events(), std::string(Tie) + "\ntext 319 448 12 \"" + c.notice + "\"\n")
        << c.first << ", " << c.second;
    SetTextStyle(FontNumber(UserFont::FontScri), HorizDir, 4);
    EXPECT_LE(TextWidth(c.notice), 640) << c.notice;
  }
}

TEST_F(MatchResultTest, ShorteningLeavesAnEmptyNameEmpty) {
  PlayerNames names{{"Mo", ""}};
  ShortenNames(names);
  EXPECT_EQ(names.name[0], "M");
  EXPECT_EQ(names.name[1], "");
}

}  // namespace
