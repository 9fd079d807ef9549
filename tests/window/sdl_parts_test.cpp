// The SDL host's parts on their own: the tick thread, the request to end, the speaker.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/sdl/end_request.h"
#include "platform/sdl/sdl_speaker.h"
#include "platform/sdl/tick_thread.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Runs the tick thread, the end request and the speaker without a host around them. The count is
// atomic because the tick thread raises it while the test's thread reads it.
std::atomic<int> ticks{0};
void CountTick() {
  ++ticks;
}

TEST(TickThread, RunsItsHandlerUntilStopped) {
  InstallEndSignals();
  TickThread tick(nullptr);
  tick.SetHandler(CountTick);
  tick.Start();
  // The limit turns a thread that never ticks into a failure instead of a hang.
  const auto giveUp = Clock::now() + 10s;
  while (ticks < 3 && Clock::now() < giveUp) std::this_thread::sleep_for(1ms);
  EXPECT_GE(ticks, 3) << "no ticks";
  tick.Stop();
  const int after = ticks;
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(ticks, after) << "the handler ran after Stop";
}

TEST(TickThread, EndsAProgramThatDoesNotTakeTheRequestUpAfterFadingTheSpeaker) {
  // The child process starts the test binary afresh, so the signal raised there leaves this
  // process without an end request.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The pattern spans all of the child's error output, so the fade must come first, and once. Exit
  // code 1 tells this end from the exit(0) after the sleep.
  EXPECT_EXIT(
      {
        InstallEndSignals();
        TickThread tick([] { std::fputs("speaker faded\n", stderr); });
        tick.Start();
        raise(SIGTERM);
        std::this_thread::sleep_for(20s);
        std::exit(0);
      },
      testing::ExitedWithCode(1),
      "^speaker faded\nvorlen-kesh: the game did not end within 75 ms of the request\n$");
}

TEST(EndRequest, ASignalAsksAndWakesASleeper) {
  InstallEndSignals();
  EXPECT_FALSE(EndRequested());
  EXPECT_FALSE(EndingUnderWay());
  std::thread signaller([] {
    std::this_thread::sleep_for(20ms);
    // The signal is handled on the thread that raises it, so the sleeper must be woken across
    // threads.
    raise(SIGINT);
  });
  const auto deadline = Clock::now() + 20s;
  SleepUntilWoken(deadline);
  // The signal comes after about 20 ms, so reaching the 20 s deadline means the sleep ran its full
  // length.
  EXPECT_LT(Clock::now(), deadline) << "the signal did not wake the sleeper";
  signaller.join();
  EXPECT_TRUE(EndRequested());
  MarkEnding();
  EXPECT_TRUE(EndingUnderWay());
}

TEST(SdlSpeaker, PlaysSilentlyWithoutADeviceAndOpensTheDummyOneQuietly) {
  SdlSpeaker closed;
  closed.Play(440);  // nothing open: nothing happens
  closed.Close();

  // SDL reads the driver's name when audio starts, so it must be set before Open.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing::internal::CaptureStderr();
  SdlSpeaker speaker;
  speaker.Open();
  speaker.Open();  // once only
  speaker.Play(440);
  speaker.Play(0);
  speaker.FadeOut(40ms);
  speaker.Close();
  speaker.Close();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
