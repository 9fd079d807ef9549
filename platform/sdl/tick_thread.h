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

 private:
  void Loop();

  const std::function<void()> silence_;
  std::mutex handlerMutex_;  // held while the handler runs
  void (*handler_)() = nullptr;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
