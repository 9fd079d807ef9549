// The lab's workers: pieces handed out a few at a time from one counter.
#include "workers.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace {

// Pieces taken at once: few enough to share the last ones out evenly.
constexpr std::size_t PiecesAtOnce = 4;

}  // namespace

Workers::Workers(int jobs) {
  // A thread that cannot be had (no memory for its stack, too many threads) leaves its work to
  // the others: the results are the same with fewer.
  for (int worker = 1; worker < jobs; ++worker) {
    try {
      threads_.emplace_back([this, worker] { Loop(worker); });
    } catch (const std::system_error&) {
      break;
    } catch (const std::bad_alloc&) {
      break;
    }
  }
}

Workers::~Workers() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    ++generation_;
  }
  start_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void Workers::Run(std::size_t count, const std::function<void(std::size_t, int)>& body) {
  Start(count, body);
  Finish();
}

void Workers::Start(std::size_t count, const std::function<void(std::size_t, int)>& body) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    body_ = &body;
    count_ = count;
    next_.store(0);
    pending_ = static_cast<int>(threads_.size());
    error_ = nullptr;
    ++generation_;
  }
  start_.notify_all();
}

void Workers::Finish() {
  Work(0);
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [this] { return pending_ == 0; });
  if (error_) std::rethrow_exception(error_);
}

void Workers::Loop(int worker) {
  std::uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      start_.wait(lock, [&] { return generation_ != seen; });
      seen = generation_;
      if (stop_) return;
    }
    Work(worker);
    const std::lock_guard<std::mutex> lock(mutex_);
    if (--pending_ == 0) finished_.notify_one();
  }
}

void Workers::Work(int worker) {
  try {
    for (;;) {
      const std::size_t from = next_.fetch_add(PiecesAtOnce);
      if (from >= count_) return;
      const std::size_t to = std::min(count_, from + PiecesAtOnce);
      for (std::size_t piece = from; piece < to; ++piece) (*body_)(piece, worker);
    }
  } catch (...) {
    next_.store(count_);
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!error_) error_ = std::current_exception();
  }
}
