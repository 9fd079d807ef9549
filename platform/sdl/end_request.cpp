// The request to end: lock-free flags and a semaphore, the only things a signal handler may touch.
#include "platform/sdl/end_request.h"

#include <semaphore.h>
#include <signal.h>

#include <atomic>
#include <ctime>

#include "platform/host.h"

namespace {

std::atomic<bool> Requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");
std::atomic<bool> Ending{false};
std::atomic<std::uint32_t> PollWord{0};
static_assert(std::atomic<std::uint32_t>::is_always_lock_free,
              "the signal handler needs a lock-free word");
// Wakes the tick thread, which watches that the program does end (sem_post is safe in a signal
// handler).
sem_t Wake;

extern "C" void OnEndSignal(int) {
  RequestEnd();
}

}  // namespace

void InstallEndSignals() {
  sem_init(&Wake, 0, 0);
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void RequestEnd() {
  Requested.store(true, std::memory_order_relaxed);
  PollWord.fetch_or(HostWantsCall, std::memory_order_relaxed);
  sem_post(&Wake);
}

std::atomic<std::uint32_t>& ProgramPollWord() {
  return PollWord;
}

bool EndRequested() {
  return Requested.load(std::memory_order_relaxed);
}

void MarkEnding() {
  Ending.store(true, std::memory_order_relaxed);
}

bool EndingUnderWay() {
  return Ending.load(std::memory_order_relaxed);
}

void SleepUntilWoken(std::chrono::steady_clock::time_point deadline) {
  const auto sinceEpoch =
      std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count();
  const timespec until{static_cast<time_t>(sinceEpoch / 1'000'000'000),
                       static_cast<long>(sinceEpoch % 1'000'000'000)};
  // The steady clock is CLOCK_MONOTONIC.
  sem_clockwait(&Wake, CLOCK_MONOTONIC, &until);
}

void WakeSleeper() {
  sem_post(&Wake);
}
