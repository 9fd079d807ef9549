// The request to end: lock-free flags and event descriptors, the only things a signal handler may
// touch.
#include "platform/sdl/end_request.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <ctime>

#include "platform/host.h"

namespace {

std::atomic<bool> Requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");
std::atomic<bool> Ending{false};
std::atomic<std::uint32_t> PollWord{0};
static_assert(std::atomic<std::uint32_t>::is_always_lock_free,
              "the signal handler needs a lock-free word");
// Wake the tick thread, which watches that the program does end, and the program's thread (write
// is safe in a signal handler).
int SleeperWake = -1;
int ProgramWake = -1;

void Post(int fd) {
  if (fd < 0) return;
  const std::uint64_t one = 1;
  // A full counter still wakes: nothing is lost when the write fails.
  [[maybe_unused]] const ssize_t written = write(fd, &one, sizeof one);
}

void Drain(int fd) {
  std::uint64_t count = 0;
  if (fd >= 0) [[maybe_unused]]
    const ssize_t got = read(fd, &count, sizeof count);
}

extern "C" void OnEndSignal(int) {
  RequestEnd();
}

}  // namespace

void InstallEndSignals() {
  // Once for the process: a test makes many hosts.
  if (ProgramWake >= 0) return;
  SleeperWake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  ProgramWake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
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
  Post(SleeperWake);
  Post(ProgramWake);
}

int ProgramWakeFd() {
  return ProgramWake;
}

void WakeProgram() {
  Post(ProgramWake);
}

void DrainProgramWake() {
  Drain(ProgramWake);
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

bool SleepUntilWoken(std::chrono::steady_clock::time_point deadline, int alsoFd) {
  const auto left = deadline - std::chrono::steady_clock::now();
  const auto ns =
      std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(left).count());
  const timespec timeout{static_cast<time_t>(ns / 1'000'000'000),
                         static_cast<long>(ns % 1'000'000'000)};
  pollfd ready[2] = {{SleeperWake, POLLIN, 0}, {alsoFd, POLLIN, 0}};
  if (ppoll(ready, 2, &timeout, nullptr) <= 0) return false;
  if ((ready[0].revents & POLLIN) != 0) Drain(SleeperWake);
  return (ready[1].revents & POLLIN) != 0;
}

void WakeSleeper() {
  Post(SleeperWake);
}
