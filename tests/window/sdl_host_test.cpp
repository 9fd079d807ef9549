// The SDL host without a window: its tick, how it ends the program on a signal whatever the
// program is doing, and what it says when there is no display.
#include "platform/sdl/sdl_host.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

SdlHostOptions Muted() {
  SdlHostOptions options;
  options.mute = true;
  return options;
}

std::atomic<int> calls{0};
std::atomic<bool> inHandler{false};
std::atomic<bool> overlapped{false};
std::vector<Clock::time_point> callTimes;  // written by the tick only, read after it stopped

void CountingHandler() {
  if (inHandler.exchange(true)) overlapped = true;
  callTimes.push_back(Clock::now());
  ++calls;
  inHandler = false;
}

void SlowHandler() {
  inHandler = true;
  ++calls;
  std::this_thread::sleep_for(30ms);
  inHandler = false;
}

void WaitForCalls(int count) {
  const auto giveUp = Clock::now() + 10s;
  while (calls < count && Clock::now() < giveUp) std::this_thread::sleep_for(1ms);
  ASSERT_GE(calls, count) << "the tick stopped";
}

TEST(SdlHostTick, RunsSteadilyAtTheTimersRate) {
  SdlHost host(Muted());
  calls = 0;
  callTimes.clear();
  callTimes.reserve(64);
  host.SetTickHandler(CountingHandler);
  WaitForCalls(12);
  host.SetTickHandler(nullptr);
  EXPECT_FALSE(overlapped);
  // On absolute deadlines the mean period is the timer's, however late each single call is.
  const double periodMs =
      std::chrono::duration<double, std::milli>(callTimes[11] - callTimes[1]).count() / 10;
  EXPECT_NEAR(periodMs, 1000.0 * TickNumerator / TickDenominator, 5.0);
}

TEST(SdlHostTick, TakingTheHandlerOffWaitsForARunningCall) {
  SdlHost host(Muted());
  calls = 0;
  host.SetTickHandler(SlowHandler);
  WaitForCalls(1);
  while (!inHandler) std::this_thread::sleep_for(100us);
  host.SetTickHandler(nullptr);
  EXPECT_FALSE(inHandler) << "the handler still runs after it was taken off";
  const int after = calls;
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(calls, after) << "the handler ran again";
}

void SayTheChainRan() {
  std::fputs("exit chain ran\n", stderr);
}

class SdlHostEnding : public testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(SdlHostEnding, ASignalEndsTheProgramThroughHaltAtItsNextCall) {
  EXPECT_EXIT(
      {
        SdlHost host(Muted());
        SetHost(&host);
        AddExitProc(SayTheChainRan);
        raise(SIGINT);
        host.Delay(10'000);
      },
      testing::ExitedWithCode(1), "exit chain ran");
  EXPECT_EXIT(
      {
        SdlHost host(Muted());
        SetHost(&host);
        AddExitProc(SayTheChainRan);
        host.Delay(50);
        raise(SIGTERM);
        for (;;) host.ReadPointer(false);
      },
      testing::ExitedWithCode(1), "exit chain ran");
}

void SlowExitProc() {
  std::this_thread::sleep_for(300ms);
  std::fputs("slow exit procedure ran\n", stderr);
}

TEST_F(SdlHostEnding, AnEndUnderWayIsGivenTheTimeToFinish) {
  // Closing the window and the sound device take tens of milliseconds; the tick thread must not
  // cut short an end that the program's thread has begun.
  EXPECT_EXIT(
      {
        SdlHost host(Muted());
        SetHost(&host);
        AddExitProc(SlowExitProc);
        raise(SIGTERM);
        host.Delay(10'000);
      },
      testing::ExitedWithCode(1), "^slow exit procedure ran\n$");
}

TEST_F(SdlHostEnding, ASignalEndsAProgramThatNeverCallsTheHost) {
  // The tick thread ends it, soon, without the exit chain that only the program's thread runs,
  // and says so.
  EXPECT_EXIT(
      {
        SdlHost host(Muted());
        SetHost(&host);
        AddExitProc(SayTheChainRan);
        raise(SIGTERM);
        const auto giveUp = Clock::now() + 20s;
        while (Clock::now() < giveUp) {
        }
        std::fputs("still running\n", stderr);
        std::exit(0);
      },
      testing::ExitedWithCode(1),
      "^vorlen-kesh: the game did not end within 75 ms of the request\n$");
}

TEST_F(SdlHostEnding, ASignalEndsThroughHaltAProgramThatOnlyLooksAtThePollWord) {
  // A search looks at the word at every node and calls the host only when it asks: the request
  // to end asks at once, and the exit chain runs.
  EXPECT_EXIT(
      {
        SdlHost host(Muted());
        SetHost(&host);
        AddExitProc(SayTheChainRan);
        std::atomic<std::uint32_t>& word = host.PollWord();
        raise(SIGTERM);
        for (;;) {
          if ((word.load(std::memory_order_relaxed) & HostWantsCall) != 0) host.ReadPointer(false);
        }
      },
      testing::ExitedWithCode(1), "exit chain ran");
}

TEST(SdlHostPollWord, AProgramThatOnlyLooksAtItIsAskedNowAndThenToCallTheHost) {
  // So a long search still takes in the window's events and shows the pointer.
  SdlHost host(Muted());
  std::atomic<std::uint32_t>& word = host.PollWord();
  for (int round = 0; round < 3; ++round) {
    word.fetch_and(~HostWantsCall);
    const auto giveUp = Clock::now() + 10s;
    while ((word.load(std::memory_order_relaxed) & HostWantsCall) == 0 && Clock::now() < giveUp) {
    }
    EXPECT_NE(word.load() & HostWantsCall, 0u) << "round " << round;
  }
}

TEST(XDisplaySocket, IsTheLocalSocketOfTheDisplayNumber) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {":0", "/tmp/.X11-unix/X0"},
      {":5", "/tmp/.X11-unix/X5"},
      {":12.1", "/tmp/.X11-unix/X12"},
      {"unix:7", "/tmp/.X11-unix/X7"},
      // Another host, or not a display.
      {"localhost:10.0", ""},
      {"remote.example:3", ""},
      {"/private/tmp/launch/org.xquartz:0", ""},
      {"", ""},
      {":", ""},
      {":x", ""},
      {":5x", ""},
  };
  for (const auto& [display, socket] : cases) {
    EXPECT_EQ(XDisplaySocket(display), socket) << "DISPLAY=" << display;
  }
}

struct ReasonCase {
  std::string display;
  std::string wayland;
  bool listens;
  std::string detail;
  std::string reason;
};

TEST(NoDisplayReason, NamesTheCauseInOneLine) {
  const std::vector<ReasonCase> cases = {
      {"", "", false, "", "no display: DISPLAY and WAYLAND_DISPLAY are not set"},
      {":5", "", false, "", "no display: there is no X server at :5"},
      {":5", "", true, "Authorization required, but no authorization protocol specified",
       "no display: the X server at :5 refused the connection (Authorization required, but no "
       "authorization protocol specified)"},
      {":5", "", true, "", "no display: the X server at :5 refused the connection"},
      {"remote:3", "", false, "",
       "no display: the X server at remote:3 cannot be reached or refused the connection"},
      // With both, SDL tried X first.
      {":5", "wayland-0", false, "", "no display: there is no X server at :5"},
      {"", "wayland-1", false, "", "no display: the Wayland display wayland-1 cannot be reached"},
  };
  for (const ReasonCase& c : cases) {
    EXPECT_EQ(NoDisplayReason(c.display, c.wayland, c.listens, c.detail), c.reason);
  }
}

}  // namespace
