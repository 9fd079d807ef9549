// The 18.2 Hz tick on a thread of its own, and the watch that the program does end once asked to.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

// The tick period as a whole number of nanoseconds after `ticks` ticks.
std::chrono::nanoseconds TickTime(std::int64_t ticks);

// Ticks fall on absolute deadlines of the steady clock, so that they keep their rate whatever the
// handler or the program does; after the machine stopped the process for a while, they carry on
// from then instead of catching up. When the program is asked to end (end_request.h) and its
// thread has not taken that up within 75 ms (or has, but not finished within a second), the
// process ends from this thread with status 1, after `silence` fades the speaker out.
// While the program's thread is not waiting in the host, the thread asks it every
// ServiceInterval, through the poll word (end_request.h), to call the host: a search that only
// polls the right button with one load then still takes in the window's events and shows the
// pointer.
class TickThread {
 public:
  explicit TickThread(std::function<void()> silence);
  ~TickThread() { Stop(); }
  TickThread(const TickThread&) = delete;
  TickThread& operator=(const TickThread&) = delete;

  void Start();
  // Returns once the thread has ended; the handler does not run again.
  void Stop();
  // The handler that runs at each tick (none: nullptr). Once this returns, the old handler has
  // finished and never runs again.
  void SetHandler(void (*handler)());
  // The program's thread tells it as it starts and stops waiting in the host (from the program's
  // thread only).
  void ProgramWaits(bool waiting);

  static constexpr std::chrono::milliseconds ServiceInterval{4};

 private:
  void Loop();

  const std::function<void()> silence_;
  std::mutex handlerMutex_;  // held while the handler runs
  void (*handler_)() = nullptr;
  std::atomic<bool> stop_{false};
  std::atomic<bool> programWaits_{false};
  // The thread sleeps without a time to ask the program to call the host: the program must wake
  // it when it stops waiting.
  std::atomic<bool> parked_{false};
  std::thread thread_;
};
