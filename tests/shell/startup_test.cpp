// Start-up's own steps: the calibration and the ways start-up ends early; and the game's one way
// out of a state it rules out.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/impossible_state.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "shell/calibrate.h"
#include "shell/game.h"
#include "shell/startup.h"
#include "support/graphics.h"
#include "support/recording_host.h"

namespace {

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGraphicsLibrary();
    SetHost(&host);
  }
  void TearDown() override { SetHost(nullptr); }
  RecordingHost host;
};

TEST_F(StartUpTest, CalibrationGives12WhenTheDelayKeepsTimeAndMoreWhenItRunsShort) {
  struct Case {
    double delayRate;
    long long start;
    int factor;
  };
  const Case cases[] = {
      {1.0, 12 * 360000, 12},
      {1.0, 10 * 360000 + 59 * 6000 + 59 * 100 + 90, 12},  // 10:59:59.90 to 11:00:00.70
      {0.5, 12 * 360000, 25},
      {0.1, 12 * 360000, 125},
  };
  for (const Case& c : cases) {
    host.microseconds = 0;
    host.delayRate = c.delayRate;
    host.start = c.start;
    std::int16_t factor = 0;
    CalibrateSpeed(factor);
    EXPECT_EQ(factor, c.factor) << c.delayRate;
  }
}

TEST_F(StartUpTest, AGraphicsFailureWritesItsLineWaitsForEnterAndEndsWith1) {
  // The library cannot open without its EGA/VGA driver.
  try {
    StartGraphics();
    FAIL() << "StartGraphics returned";
  } catch (const Ended& ended) {
    EXPECT_EQ(ended.code, 1);
  }
  EXPECT_EQ(host.textScreen, "Graphics error:EGA/VGA driver not linked into the program\n");
  EXPECT_EQ(host.events, (std::vector<std::string>{"read line"}));
}

TEST_F(StartUpTest, AbortStartUpNamesTheItemWithTheLibrarysMessage) {
  FailNthRegistration(1);
  EXPECT_NE(RegisterBGIdriver(nullptr), 0);
  try {
    AbortStartUp("CGA");
  } catch (const Ended& ended) {
    EXPECT_EQ(ended.code, 1);
  }
  EXPECT_EQ(host.textScreen.rfind("CGA: ", 0), 0u) << host.textScreen;
  EXPECT_EQ(host.textScreen.back(), '\n');
}

TEST_F(StartUpTest, HaltRunsTheExitChainLastAddedFirstThenClosesGraphics) {
  static std::vector<std::string>* log;
  log = &host.events;
  AddExitProc([] { log->push_back("first added"); });
  AddExitProc([] { log->push_back("second added"); });
  OpenTestGraphics();
  try {
    Halt(7);
  } catch (const Ended& ended) {
    EXPECT_EQ(ended.code, 7);
  }
  EXPECT_EQ(host.events, (std::vector<std::string>{"second added", "first added", "close screen"}));
  EXPECT_FALSE(GraphicsOpen());
}

// A host on which the game's first pause, the calibration's, meets a state the game rules out.
class ImpossibleAtTheFirstPause : public RecordingHost {
 public:
  void Delay(int ms) override {
    (void)ms;
    ImpossibleState("the clock ran backwards");
  }
};

TEST(RunGame, AnImpossibleStateInsideTheGameEndsThroughTheExitChainWithTheInternalErrorLine) {
  ResetGraphicsLibrary();
  ImpossibleAtTheFirstPause host;
  SetHost(&host);
  static std::vector<std::string>* log;
  log = &host.events;
  AddExitProc([] { log->push_back("exit chain"); });
  try {
    RunGame({});
    ADD_FAILURE() << "RunGame returned";
  } catch (const Ended& ended) {
    EXPECT_EQ(ended.code, 1);
  }
  // Graphics closed first, so that the line is read on the text screen; then the exit chain, in
  // which the music player also takes its handler off the tick.
  EXPECT_EQ(host.textScreen, "vorlen-kesh: internal error: the clock ran backwards\n");
  const auto closed = std::find(host.events.begin(), host.events.end(), "close screen");
  const auto chain = std::find(host.events.begin(), host.events.end(), "exit chain");
  ASSERT_NE(closed, host.events.end());
  ASSERT_NE(chain, host.events.end());
  EXPECT_LT(closed, chain);
  EXPECT_EQ(host.tick, nullptr);
  EXPECT_FALSE(GraphicsOpen());
  SetHost(nullptr);
}

}  // namespace
