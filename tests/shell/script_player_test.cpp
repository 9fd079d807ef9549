// The headless machine with the script player on it: how scripted actions land on the program's
// reads at the script's pace, random play after the script, and the machine's virtual clock, its
// ticks, its trace and its end of a program that hangs.
#include "shell/script_player.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/script.h"
#include "platform/runtime.h"
#include "support/graphics.h"

namespace {

Script Read(const std::string& source) {
  const auto script = ReadScript(source);
  EXPECT_TRUE(script) << "line " << script.Why().line << ": " << script.Why().message;
  return script ? *script : Script{};
}

class HeadlessHostTest : public ::testing::Test {
 protected:
  void Start(const std::string& source, TimeOfDay clock = {12, 0, 0, 0}) {
    player = std::make_unique<ScriptPlayer>(Read(source));
    host = std::make_unique<HeadlessHost>(clock, std::nullopt, &trace);
    host->SetInputSource(player.get());
    SetHost(host.get());
  }
  void TearDown() override {
    SetTextListener(nullptr);
    SetHost(nullptr);
  }
  // The read of a waiting loop at which the pointer reaches x.
  int ReadsUntilX(int x) {
    for (int read = 1; read < 1000; ++read) {
      if (host->ReadPointer(true).x == x) return read;
    }
    return -1;
  }

  std::ostringstream trace;
  std::unique_ptr<ScriptPlayer> player;
  std::unique_ptr<HeadlessHost> host;
};

TEST_F(HeadlessHostTest, EachActionWaitsForFiveReadsUnlessMarkedToComeAtOnce) {
  Start("move 1 0\nmove 2 0\n!move 3 0\nmove 4 0\n");
  EXPECT_EQ(ReadsUntilX(1), 6);
  EXPECT_EQ(ReadsUntilX(2), 6);
  EXPECT_EQ(ReadsUntilX(3), 1);
  EXPECT_EQ(ReadsUntilX(4), 6);
}

TEST_F(HeadlessHostTest, AWaitHoldsTheNextActionForItsVirtualTime) {
  Start("move 1 0\nwait 100\nmove 2 0\n");
  ReadsUntilX(1);
  const std::int64_t acted = host->ElapsedMicroseconds();
  ReadsUntilX(2);
  EXPECT_GE(host->ElapsedMicroseconds() - acted, 100000);
  EXPECT_LT(host->ElapsedMicroseconds() - acted, 102000);
}

TEST_F(HeadlessHostTest, AnAwaitIsMetByATextDrawnSinceThePreviousAwait) {
  OpenTestGraphics();
  Start("await Wait please\n!move 1 0\nmove 2 0\nawait Wait please\n!move 3 0\n");
  OutTextXY(10, 10, "Wait please...");
  // The await is met at the first read, and the action marked "!" comes at the one after.
  EXPECT_EQ(host->ReadPointer(true).x, 0);
  EXPECT_EQ(host->ReadPointer(true).x, 1);
  // A text drawn while an action waits for its reads counts for the await after it.
  OutTextXY(10, 10, "Hit right key of mouse");
  OutTextXY(10, 10, "Wait please...");
  ASSERT_EQ(ReadsUntilX(2), 6);
  EXPECT_EQ(host->ReadPointer(true).x, 2);
  EXPECT_EQ(host->ReadPointer(true).x, 3);
  // The text that met an await does not meet the next one.
  host.reset();
  Start("await Wait please\nawait Wait please\n!move 4 0\n");
  OutTextXY(10, 10, "Wait please...");
  for (int i = 0; i < 50; ++i) ASSERT_EQ(host->ReadPointer(true).x, 0);
  OutTextXY(10, 10, "Wait please...");
  EXPECT_EQ(host->ReadPointer(true).x, 0);
  EXPECT_EQ(host->ReadPointer(true).x, 4);
}

TEST_F(HeadlessHostTest, TheTickRunsAtItsOwnMomentsOfVirtualTime) {
  Start("");
  static int ticks;
  ticks = 0;
  host->SetTickHandler([] { ++ticks; });
  host->Delay(54);
  EXPECT_EQ(ticks, 0);
  host->Delay(1);  // 65536 / 1193180 s is 54.925 ms
  EXPECT_EQ(ticks, 1);
  host->Delay(1000 - 55);
  EXPECT_EQ(ticks, 18);
  host->Delay(9000);
  EXPECT_EQ(ticks, 182);
  host->SetTickHandler(nullptr);
  host->Delay(1000);
  EXPECT_EQ(ticks, 182);
}

TEST_F(HeadlessHostTest, TheClockStartsAtTheGivenTimeAndGoesPastMidnight) {
  Start("", TimeOfDay{23, 59, 59, 90});
  EXPECT_EQ(host->Now().hundredths, 90);
  host->Delay(800);
  const TimeOfDay later = host->Now();
  EXPECT_EQ(later.hour, 0);
  EXPECT_EQ(later.minute, 0);
  EXPECT_EQ(later.second, 0);
  EXPECT_EQ(later.hundredths, 70);
}

TEST_F(HeadlessHostTest, TracesSoundsAsTheyChange) {
  Start("");
  host->Delay(10);
  host->Tone(700);
  host->Delay(96);
  host->ToneOff();
  host->ToneOff();  // already silent: nothing to say
  host->SpeakerTone(1126);
  host->SpeakerOff();
  host->MusicStarted("t120o4 c\"d");
  EXPECT_EQ(trace.str(),
            "10 tone 700\n106 tone off\n106 speaker 1126\n106 speaker off\n"
            "106 music \"t120o4 c\\\"d\"\n");
}

TEST_F(HeadlessHostTest, KeysComeInTheOrderTyped) {
  Start("type Ab\nkey up\nkey enter\n");
  std::vector<int> keys;
  for (int i = 0; i < 5; ++i) keys.push_back(host->ReadKey());
  EXPECT_EQ(keys, (std::vector<int>{'A', 'b', 0, 72, 13}));
}

TEST_F(HeadlessHostTest, ThePointerStaysInsideItsConfinement) {
  Start("move 300 400\nmove 0 0\n");
  host->ConfinePointer(ScreenRect{79, 159, 119, 239});
  const PointerState start = host->ReadPointer(true);
  EXPECT_EQ(start.x, 79);
  EXPECT_EQ(start.y, 159);
  ReadsUntilX(119);
  EXPECT_EQ(host->ReadPointer(true).y, 239);
  host->MovePointer(500, 10);
  EXPECT_EQ(host->ReadPointer(true).x, 119);
}

// A source that moves the pointer one pixel further right each time it is asked, or types a key
// when the program waits for one, and notes what it saw.
class StepSource final : public ActionSource {
 public:
  std::vector<Action> Next(const MonkeyView& view) override {
    seen.push_back(view.texts);
    readingKey.push_back(view.readingKey);
    Action action;
    action.kind = view.readingKey ? ActionKind::Keys : ActionKind::Move;
    action.x = view.pointer.x + 1;
    action.keys = {'k'};
    return {action};
  }
  std::vector<std::vector<std::string>> seen;
  std::vector<bool> readingKey;
};

TEST_F(HeadlessHostTest, ASourceTakesOverWhenTheScriptIsOverAndGivesItsEventsAtTheUsualPace) {
  OpenTestGraphics();
  Start("move 10 0\n");
  auto stepping = std::make_unique<StepSource>();
  StepSource& source = *stepping;
  player->SetActionSource(std::move(stepping), 4);
  EXPECT_EQ(ReadsUntilX(10), 6);
  OutTextXY(0, 0, "Menu : Make Your Choice...");
  // It is asked when its action can land, and sees what was drawn since it was asked last.
  EXPECT_EQ(ReadsUntilX(11), 6);
  EXPECT_EQ(ReadsUntilX(12), 6);
  ASSERT_EQ(source.seen.size(), 2u);
  EXPECT_EQ(source.seen[0], (std::vector<std::string>{"Menu : Make Your Choice..."}));
  EXPECT_TRUE(source.seen[1].empty());
  // Asked while the program waits for a key, it is told so.
  EXPECT_EQ(host->ReadKey(), 'k');
  EXPECT_TRUE(source.readingKey.back());
  EXPECT_EQ(ReadsUntilX(13), 6);
  // Its events spent, the run is over as a script's is.
  EXPECT_EXIT(
      {
        for (;;) host->ReadPointer(true);
      },
      ::testing::ExitedWithCode(ExitScriptRunOut), "");
}

// The search's looks that the poll word answered without a call pass as reads that found
// nothing new: the same virtual time, the same ticks at the same moments, and the script's next
// action at the same read as when every look is a read.
TEST_F(HeadlessHostTest, PollsTheWordAnsweredPassAsReads) {
  OpenTestGraphics();
  const std::string script = "await Go\n!move 1 0\nawait Go\nmove 2 0\n";
  static HeadlessHost* ticking;
  const auto run = [&](bool quietPolls) {
    Start(script);
    ticking = host.get();
    host->SetTickHandler([] { ticking->Trace("tick"); });
    std::vector<std::string> seen;
    const auto note = [&] {
      seen.push_back(std::to_string(host->ElapsedMicroseconds()) + " x " +
                     std::to_string(host->Pointer().x));
    };
    const auto look = [&](std::uint64_t polls) {
      // What a search does: the word's answer, then a call only where it asks.
      for (std::uint64_t i = 0; i < polls; ++i) {
        const bool asks = (host->PollWord().load() & HostWantsCall) != 0;
        if (quietPolls && !asks) {
          host->QuietPolls(1);
        } else {
          host->ReadPointer(false);
        }
      }
      note();
    };
    // Waiting for a text that has not come: a poll need not call.
    look(3);
    EXPECT_EQ(host->PollWord().load() & HostWantsCall, 0u);
    OutTextXY(10, 10, "Go");
    EXPECT_NE(host->PollWord().load() & HostWantsCall, 0u);
    look(2);
    // A search long enough for ticks, while the next await waits.
    look(20000);
    if (quietPolls) {
      // The same count given at once, as a search gives the nodes it counted.
      host->QuietPolls(20000);
      note();
    } else {
      look(20000);
    }
    OutTextXY(10, 10, "Go");
    look(8);
    host->SetTickHandler(nullptr);
    return std::make_pair(seen, trace.str());
  };
  const auto reads = run(false);
  trace.str("");
  const auto quiet = run(true);
  EXPECT_EQ(quiet.first, reads.first);
  EXPECT_EQ(quiet.second, reads.second);
  EXPECT_NE(reads.second.find("tick"), std::string::npos);
  EXPECT_EQ(host->Pointer().x, 2);
}

// An await whose limit comes while the polls go without a call ends the run at the read where
// it would have, as the reads would.
TEST_F(HeadlessHostTest, AnAwaitsLimitEndsTheRunInQuietPolls) {
  Start("await never\n");
  EXPECT_EQ(host->PollWord().load() & HostWantsCall, 0u);
  EXPECT_EXIT(
      host->QuietPolls(
          static_cast<std::uint64_t>(AwaitLimitMicroseconds / WorkingReadMicroseconds) + 10),
      ::testing::ExitedWithCode(ExitScriptRunOut), "no text with \"never\" was drawn");
}

TEST_F(HeadlessHostTest, AProgramThatStopsReadingIsEndedAsHung) {
  Start("");
  host->ReadPointer(true);
  // Long delays between reads are a program's right...
  host->Delay(static_cast<int>(HangLimitMicroseconds / 1000) - 10);
  host->ReadPointer(true);
  host->Delay(static_cast<int>(HangLimitMicroseconds / 1000) - 10);
  // ...but not one that never reads again.
  EXPECT_EXIT(
      {
        for (;;) host->Delay(1000);
      },
      ::testing::ExitedWithCode(ExitHang), "read no input for 300 s of virtual time");
}

}  // namespace
