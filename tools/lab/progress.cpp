// The progress bar: one line, drawn over with a carriage return.
#include "progress.h"

#include <ostream>
#include <string>

namespace {

// Shows how far long work has come by redrawing one terminal line: each Update passes two time
// checks before it writes, and the destructor blanks the line if anything was drawn.
constexpr int BarWidth = 30;
constexpr auto RedrawnAfter = std::chrono::milliseconds(100);

}  // namespace

Progress::Progress(std::ostream& err, bool terminal, std::int64_t total,
                   std::chrono::steady_clock::duration after, std::string unit)
    : err_(err),
      terminal_(terminal),
      total_(total),
      start_(std::chrono::steady_clock::now()),
      after_(after),
      unit_(std::move(unit)) {}

Progress::~Progress() {
  // Blanks 70 columns: the bar and percentage take 37, which leaves 33 for the counts and unit.
  if (shown_) err_ << '\r' << std::string(BarWidth + 40, ' ') << '\r' << std::flush;
}

void Progress::Update(std::int64_t done) {
  if (!terminal_ || total_ <= 0) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - start_ < after_ || (shown_ && now - drawn_ < RedrawnAfter)) return;
  shown_ = true;
  drawn_ = now;
  // Multiplying before dividing keeps the fraction: 648 of 1296 gives 15 marks and 50%.
  const int filled = static_cast<int>(done * BarWidth / total_);
  const int percent = static_cast<int>(done * 100 / total_);
  err_ << "\r[" << std::string(filled, '#') << std::string(BarWidth - filled, '-') << "] "
       << (percent < 10    ? "  "
           : percent < 100 ? " "
                           : "")
       << percent << '%';
  if (!unit_.empty()) err_ << "  " << done << '/' << total_ << ' ' << unit_;
  err_ << std::flush;
}
