// A progress bar on a terminal for the lab's long commands.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>

// Draws "[#####-----]  50%  648/1296 games" on one line of `err` once the work has run for a
// second, redrawn at most ten times a second, and clears the line at the end. Draws nothing
// unless `terminal` says that `err` is a terminal.
class Progress {
 public:
  // `after` is how long the work runs before the bar shows: a second, unless a test says less.
  // `unit` names what is counted; with none, only the share done is shown.
  Progress(std::ostream& err, bool terminal, std::int64_t total,
           std::chrono::steady_clock::duration after = std::chrono::seconds(1),
           std::string unit = "games");
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Update(std::int64_t done);

 private:
  std::ostream& err_;
  const bool terminal_;
  const std::int64_t total_;
  const std::chrono::steady_clock::time_point start_;
  const std::chrono::steady_clock::duration after_;
  const std::string unit_;
  std::chrono::steady_clock::time_point drawn_;
  bool shown_ = false;
};
