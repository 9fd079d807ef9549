// The tick thread.
#include "platform/sdl/tick_thread.h"

#include <unistd.h>

#include <cstdio>

#include "platform/host.h"
#include "platform/sdl/end_request.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// When the program's thread has not taken up a request to end this long after it came, the tick
// thread ends the process itself; and when it has, but has not finished ending after the longer
// time.
constexpr auto EndGrace = 75ms;
constexpr auto EndingGrace = 1000ms;

// The tick's times are exact below TicksPerRebase ticks, after which the thread moves its origin
// on by RebaseTime.
constexpr std::int64_t TicksPerRebase = 59659;  // TickDenominator / 20
constexpr std::chrono::nanoseconds RebaseTime{TicksPerRebase * TickNumerator * 1'000'000'000 /
                                              TickDenominator};
static_assert(TicksPerRebase * TickNumerator * 1'000'000'000 % TickDenominator == 0);

}  // namespace

std::chrono::nanoseconds TickTime(std::int64_t ticks) {
  return std::chrono::nanoseconds(ticks * TickNumerator * 1'000'000'000 / TickDenominator);
}

TickThread::TickThread(std::function<void()> silence) : silence_(std::move(silence)) {}

void TickThread::Start() {
  stop_.store(false);
  thread_ = std::thread([this] { Loop(); });
}

void TickThread::Stop() {
  if (!thread_.joinable()) return;
  stop_.store(true);
  WakeSleeper();
  thread_.join();
}

void TickThread::SetHandler(void (*handler)()) {
  std::lock_guard<std::mutex> lock(handlerMutex_);
  handler_ = handler;
}

void TickThread::ProgramWaits(bool waiting) {
  programWaits_.store(waiting);
  if (!waiting && parked_.exchange(false)) WakeSleeper();
}

void TickThread::Loop() {
  Clock::time_point origin = Clock::now();
  std::int64_t ticks = 0;
  Clock::time_point endSeen{};
  Clock::time_point serviceAt = Clock::now() + ServiceInterval;
  while (!stop_.load()) {
    // A signal, the window's close, the end of the program or the program's thread that stops
    // waiting wake the thread early.
    const Clock::time_point deadline = origin + TickTime(ticks + 1);
    Clock::time_point wake = deadline;
    const auto grace = EndingUnderWay() ? EndingGrace : EndGrace;
    if (endSeen != Clock::time_point{}) wake = std::min(wake, endSeen + grace);
    parked_.store(true);
    if (!programWaits_.load()) {
      parked_.store(false);
      wake = std::min(wake, serviceAt);
    }
    SleepUntilWoken(wake);
    parked_.store(false);
    if (stop_.load()) break;

    const Clock::time_point now = Clock::now();
    if (!programWaits_.load(std::memory_order_relaxed)) {
      if (now >= serviceAt) {
        ProgramPollWord().fetch_or(HostWantsCall, std::memory_order_relaxed);
        serviceAt = now + ServiceInterval;
      }
    } else {
      serviceAt = now + ServiceInterval;
    }
    if (EndRequested()) {
      // The program's thread ends at its next call to the host, but it may be deep in work that
      // calls nothing for a while, or stuck in a call that does not return. The promise to end
      // within a tenth of a second holds in every state: past the grace time the process ends
      // from here, silent. It cannot run the exit chain from this thread while the program's
      // thread goes on, so it ends with _exit, and says so: a loop that never calls the host
      // is a fault to be found. Once the program's thread is ending, it is given the time to
      // finish.
      if (endSeen == Clock::time_point{}) endSeen = now;
      const auto grace = EndingUnderWay() ? EndingGrace : EndGrace;
      if (now - endSeen >= grace) {
        if (silence_) silence_();
        std::fprintf(stderr, "vorlen-kesh: the game did not end within %d ms of the request\n",
                     static_cast<int>(std::chrono::milliseconds(grace).count()));
        _exit(1);
      }
    }

    if (now < deadline) continue;
    ++ticks;
    {
      std::lock_guard<std::mutex> handlerLock(handlerMutex_);
      if (handler_) handler_();
    }
    if (Clock::now() - deadline > 4 * TickTime(1)) {
      // The machine stopped us for a while (suspended, or overloaded): carry on from now rather
      // than catch up with a burst of ticks.
      origin = Clock::now();
      ticks = 0;
    } else if (ticks == TicksPerRebase) {
      origin += RebaseTime;
      ticks = 0;
    }
  }
}
