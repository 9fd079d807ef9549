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
// The ticks run while the handler has work (its idle test says so); while it has none, the thread
// sleeps until TicksWanted, and the ticks it skips keep their moments, as a free-running timer's
// would. While the program's thread is not waiting in the host, the thread asks it every
// ServiceInterval, through the poll word (end_request.h), to call the host: a search that only
// polls the right button with one load then still takes in the window's events and shows the
// pointer.
class TickThread {
 public:
  explicit TickThread(std::function<void()> silence);
  ~TickThread();
  TickThread(const TickThread&) = delete;
  TickThread& operator=(const TickThread&) = delete;

  // From the program's thread.
  void Start();
  // Returns once the thread has ended; the handler does not run again.
  void Stop();
  // The handler that runs at each tick (none: nullptr). Once this returns, the old handler has
  // finished and never runs again.
  void SetHandler(void (*handler)());
  // The handler's test of whether it has nothing to do at the next ticks (none: it always has).
  void SetIdleTest(bool (*idle)());
  // The handler has work again (a tune was armed): the thread asks the idle test at once.
  void TicksWanted();
  // The program's thread tells it as it starts and stops waiting in the host (from the program's
  // thread only).
  void ProgramWaits(bool waiting);

  static constexpr std::chrono::milliseconds ServiceInterval{4};

 private:
  void Loop();
  bool TicksNeeded();

  const std::function<void()> silence_;
  std::mutex handlerMutex_;  // held while the handler runs
  void (*handler_)() = nullptr;
  bool (*idle_)() = nullptr;
  std::atomic<bool> stop_{false};
  std::atomic<bool> programWaits_{false};
  // Runs every ServiceInterval while the program's thread is not waiting (a timer descriptor,
  // which the thread sleeps on).
  const int serviceTimer_;
  std::thread thread_;
};
