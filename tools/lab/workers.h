// A few threads that share out numbered pieces of work, for the lab's long commands.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// `jobs` workers: the calling thread and up to jobs - 1 threads of their own (fewer when the
// system gives no more), which wait between runs. Which worker does which piece is left to
// chance; the pieces must not depend on it.
class Workers {
 public:
  explicit Workers(int jobs);
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  int Jobs() const { return static_cast<int>(threads_.size()) + 1; }

  // Calls body(piece, worker) for every piece 0 to count - 1, worker being 0 to Jobs() - 1,
  // and returns once all are done. When a piece throws, the pieces not yet begun are left
  // out and the first exception is thrown here.
  void Run(std::size_t count, const std::function<void(std::size_t, int)>& body);

  // Run in two halves, so that the calling thread can do something else while the other
  // workers begin: Start hands the pieces out (body must live until Finish), Finish joins in
  // with the calling thread as worker 0 and returns as Run does.
  void Start(std::size_t count, const std::function<void(std::size_t, int)>& body);
  void Finish();

 private:
  void Loop(int worker);
  void Work(int worker);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable start_;
  std::condition_variable finished_;
  std::uint64_t generation_ = 0;
  bool stop_ = false;
  int pending_ = 0;
  const std::function<void(std::size_t, int)>* body_ = nullptr;
  std::size_t count_ = 0;
  std::atomic<std::size_t> next_{0};
  std::exception_ptr error_;
};
