// The tick thread.
#include "platform/sdl/tick_thread.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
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

TickThread::TickThread(std::function<void()> silence)
    : silence_(std::move(silence)),
      serviceTimer_(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) {}

TickThread::~TickThread() {
  Stop();
  if (serviceTimer_ >= 0) close(serviceTimer_);
}

void TickThread::Start() {
  stop_.store(false);
  // The program's thread starts out working.
  ProgramWaits(false);
  thread_ = std::thread([this] { Loop(); });
}

void TickThread::Stop() {
  if (!thread_.joinable()) return;
  stop_.store(true);
  WakeSleeper();
  thread_.join();
}

void TickThread::SetHandler(void (*handler)()) {
  {
    std::lock_guard<std::mutex> lock(handlerMutex_);
    handler_ = handler;
  }
  WakeSleeper();
}

void TickThread::SetIdleTest(bool (*idle)()) {
  {
    std::lock_guard<std::mutex> lock(handlerMutex_);
    idle_ = idle;
  }
  WakeSleeper();
}

void TickThread::TicksWanted() {
  WakeSleeper();
}

void TickThread::ProgramWaits(bool waiting) {
  programWaits_.store(waiting);
  // The timer runs while the program works, and wakes this thread only when the work goes on for
  // a whole interval: a program that soon waits again costs no wake-up.
  if (serviceTimer_ < 0) return;
  itimerspec every{};
  if (!waiting) {
    const auto ns = std::chrono::nanoseconds(ServiceInterval).count();
    every.it_value.tv_nsec = static_cast<long>(ns);
    every.it_interval.tv_nsec = static_cast<long>(ns);
  }
  timerfd_settime(serviceTimer_, 0, &every, nullptr);
}

bool TickThread::TicksNeeded() {
  std::lock_guard<std::mutex> lock(handlerMutex_);
  return handler_ && (!idle_ || !idle_());
}

void TickThread::Loop() {
  Clock::time_point origin = Clock::now();
  std::int64_t ticks = 0;
  Clock::time_point endSeen{};
  bool ticking = true;
  while (!stop_.load()) {
    // A signal, the window's close, the end of the program, a tune that starts or the service
    // timer of a program that works wake the thread early.
    const Clock::time_point now = Clock::now();
    if (!ticking) {
      // The ticks skipped while nothing needed them keep their moments, as a free-running timer
      // does.
      const double period = std::chrono::duration<double>(TickTime(1)).count();
      const double since = std::chrono::duration<double>(now - origin).count();
      ticks = std::max<std::int64_t>(ticks, static_cast<std::int64_t>(since / period));
      while (ticks >= TicksPerRebase) {
        origin += RebaseTime;
        ticks -= TicksPerRebase;
      }
    }
    const Clock::time_point deadline = origin + TickTime(ticks + 1);
    // With nothing to wait for, a sleep of an hour, from which anything that needs the thread
    // wakes it.
    Clock::time_point wake = now + std::chrono::hours(1);
    const auto grace = EndingUnderWay() ? EndingGrace : EndGrace;
    if (endSeen != Clock::time_point{}) wake = std::min(wake, endSeen + grace);
    ticking = TicksNeeded();
    if (ticking) wake = std::min(wake, deadline);
    if (SleepUntilWoken(wake, serviceTimer_)) {
      std::uint64_t expirations = 0;
      [[maybe_unused]] const ssize_t got = read(serviceTimer_, &expirations, sizeof expirations);
      if (!programWaits_.load(std::memory_order_relaxed)) {
        ProgramPollWord().fetch_or(HostWantsCall, std::memory_order_relaxed);
      }
    }
    if (stop_.load()) break;

    const Clock::time_point woke = Clock::now();
    if (EndRequested()) {
      // The program's thread ends at its next call to the host, but it may be deep in work that
      // calls nothing for a while, or stuck in a call that does not return. The promise to end
      // within a tenth of a second holds in every state: past the grace time the process ends
      // from here, silent. It cannot run the exit chain from this thread while the program's
      // thread goes on, so it ends with _exit, and says so: a loop that never calls the host
      // is a fault to be found. Once the program's thread is ending, it is given the time to
      // finish.
      if (endSeen == Clock::time_point{}) endSeen = woke;
      const auto graceNow = EndingUnderWay() ? EndingGrace : EndGrace;
      if (woke - endSeen >= graceNow) {
        if (silence_) silence_();
        std::fprintf(stderr, "vorlen-kesh: the game did not end within %d ms of the request\n",
                     static_cast<int>(std::chrono::milliseconds(graceNow).count()));
        _exit(1);
      }
    }

    if (!ticking || woke < deadline) continue;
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
