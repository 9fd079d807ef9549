// The headless host: the virtual clock, the machine an input source acts on, the trace.
#include "platform/headless/headless_host.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "platform/desktop/standard_output.h"
#include "platform/graphics.h"
#include "platform/quoted.h"
#include "platform/runtime.h"

namespace {

constexpr std::int64_t MicrosecondsPerHundredth = 10000;
constexpr std::int64_t MicrosecondsPerDay = std::int64_t{HundredthsPerDay} * 10000;

// Reads of the input so far, for the watchdog of random play, which looks from another thread;
// it outlives the host.
std::atomic<std::uint64_t> ReadCount{0};

}  // namespace

std::uint64_t InputReadsSoFar() {
  return ReadCount.load(std::memory_order_relaxed);
}

std::int64_t TickMicroseconds(std::int64_t tick) {
  // Without the product k × 65536 × 10^6, which would overflow after three months.
  constexpr std::int64_t PerPeriod = TickNumerator * 1000000;  // microseconds of D ticks
  return tick / TickDenominator * PerPeriod + tick % TickDenominator * PerPeriod / TickDenominator;
}

HeadlessHost::HeadlessHost(TimeOfDay start, std::optional<std::uint64_t> seed, std::ostream* trace)
    : startMicroseconds_(std::int64_t{HundredthsOfDay(start)} * MicrosecondsPerHundredth),
      seed_(seed),
      trace_(trace) {
  SetTextListener(
      [this](int x, int y, int colour, std::string_view text) { TextDrawn(x, y, colour, text); });
}

Result<Done> HeadlessHost::OpenScreen() {
  return Done{};
}

void HeadlessHost::RunTicksTo(std::int64_t target) {
  // The tick runs at its own moments, inside the time that passes.
  while (nextTickAt_ <= target) {
    ++ticks_;
    elapsed_ = nextTickAt_;
    nextTickAt_ = TickMicroseconds(ticks_ + 1);
    if (tickHandler_) tickHandler_();
  }
  elapsed_ = target;
}

void HeadlessHost::Advance(std::int64_t microseconds) {
  RunTicksTo(elapsed_ + microseconds);
  if (!ending_ && elapsed_ - lastReadAt_ > HangLimitMicroseconds) {
    ending_ = true;
    std::cerr << "vorlen-kesh-headless: the program read no input for "
              << HangLimitMicroseconds / 1000000 << " s of virtual time, since "
              << lastReadAt_ / 1000 << " ms: it hangs\n";
    Halt(ExitHang);
  }
}

void HeadlessHost::Trace(const std::string& line) {
  if (trace_) *trace_ << elapsed_ / 1000 << ' ' << line << '\n';
}

void HeadlessHost::TextDrawn(int x, int y, int colour, std::string_view text) {
  if (trace_) {
    Trace("text " + std::to_string(x) + ' ' + std::to_string(y) + ' ' + std::to_string(colour) +
          ' ' + Quoted(text));
  }
  if (trace_ && traceBoxes_) {
    // Where the text stands, in its style: the box that tests check against the screen.
    const ViewPort& view = TheDrawState().view;
    const TextArea box = TextBox(x - view.left, y - view.top, text);
    Trace("textbox " + std::to_string(box.left) + ' ' + std::to_string(box.top) + ' ' +
          std::to_string(box.right) + ' ' + std::to_string(box.bottom) +
          (view.clip ? " clip " : " noclip ") + std::to_string(view.left) + ' ' +
          std::to_string(view.top) + ' ' + std::to_string(view.right) + ' ' +
          std::to_string(view.bottom));
  }
  if (source_) {
    source_->TextDrawn(text);
    NotePollWord();
  }
}

void HeadlessHost::OnRead(bool waiting) {
  Advance(waiting ? WaitingReadMicroseconds : WorkingReadMicroseconds);
  lastReadAt_ = elapsed_;
  // This thread alone writes it: a plain store, not a locked add, at every read.
  ReadCount.store(ReadCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  if (source_) {
    source_->AtRead(*this);
    NotePollWord();
  }
}

void HeadlessHost::PassQuietReads(std::int64_t reads) {
  RunTicksTo(elapsed_ + reads * WorkingReadMicroseconds);
  lastReadAt_ = elapsed_;
  ReadCount.store(ReadCount.load(std::memory_order_relaxed) + static_cast<std::uint64_t>(reads),
                  std::memory_order_relaxed);
  if (source_) source_->CountQuietReads(reads);
}

// Each poll is a read made while working: those the source foresaw it would only count pass
// together; the first one it did not is made as a read (it may end the run at an await's limit).
void HeadlessHost::QuietPolls(std::uint64_t polls) {
  while (polls > 0) {
    const std::uint64_t quiet =
        source_ ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, source_->QuietReads(*this)))
                : polls;
    if (quiet > 0) {
      const std::uint64_t passing = std::min(polls, quiet);
      PassQuietReads(static_cast<std::int64_t>(passing));
      polls -= passing;
      continue;
    }
    OnRead(false);
    --polls;
  }
}

void HeadlessHost::NotePollWord() {
  // With nothing the source could do but count, a poll need not call.
  const bool quiet = source_ == nullptr || source_->QuietReads(*this) > 0;
  const auto down = static_cast<std::uint32_t>(pointer_.buttons & (LeftButton | RightButton));
  SetPollBits(pollWord_, HostWantsCall | LeftButton | RightButton,
              (quiet ? 0u : HostWantsCall) | down);
}

void HeadlessHost::PutPointer(int x, int y) {
  pointer_.x = x;
  pointer_.y = y;
  Clamp();
}

void HeadlessHost::TypeKeys(const std::vector<int>& keys) {
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void HeadlessHost::Clamp() {
  pointer_.x = std::clamp(pointer_.x, confinement_.left, confinement_.right);
  pointer_.y = std::clamp(pointer_.y, confinement_.top, confinement_.bottom);
}

PointerState HeadlessHost::ReadPointer(bool mayWait) {
  OnRead(mayWait);
  return pointer_;
}

void HeadlessHost::MovePointer(int x, int y) {
  PutPointer(x, y);
}

void HeadlessHost::ConfinePointer(const ScreenRect& area) {
  // The driver keeps its range on the screen.
  confinement_.left = std::clamp(area.left, 0, ScreenWidth - 1);
  confinement_.right = std::clamp(area.right, confinement_.left, ScreenWidth - 1);
  confinement_.top = std::clamp(area.top, 0, ScreenHeight - 1);
  confinement_.bottom = std::clamp(area.bottom, confinement_.top, ScreenHeight - 1);
  Clamp();
}

int HeadlessHost::ReadKey() {
  readingKey_ = true;
  while (keys_.empty()) OnRead(true);
  readingKey_ = false;
  const int key = keys_.front();
  keys_.erase(keys_.begin());
  return key;
}

void HeadlessHost::Delay(int ms) {
  if (ms > 0) Advance(std::int64_t{ms} * 1000);
}

TimeOfDay HeadlessHost::Now() {
  // Time only goes forward from a start within the day; the day's hundredths fit 32 bits, whose
  // divisions are the cheaper (the comparison reads the clock four times a game).
  const auto hundredths = static_cast<std::uint32_t>(
      static_cast<std::uint64_t>(startMicroseconds_ + elapsed_) %
      static_cast<std::uint64_t>(MicrosecondsPerDay) / MicrosecondsPerHundredth);
  TimeOfDay time;
  time.hour = static_cast<std::uint16_t>(hundredths / 360000);
  time.minute = static_cast<std::uint16_t>(hundredths / 6000 % 60);
  time.second = static_cast<std::uint16_t>(hundredths / 100 % 60);
  time.hundredths = static_cast<std::uint16_t>(hundredths % 100);
  return time;
}

bool HeadlessHost::SeedOverride(std::uint64_t& seed) {
  if (!seed_) return false;
  seed = *seed_;
  return true;
}

void HeadlessHost::Tone(int hz) {
  sounding_.Started(SpeakerSource::Tone);
  Trace("tone " + std::to_string(hz));
}

void HeadlessHost::ToneOff() {
  if (sounding_.Stopped(SpeakerSource::Tone)) Trace("tone off");
}

void HeadlessHost::SpeakerTone(int divisor) {
  sounding_.Started(SpeakerSource::Music);
  Trace("speaker " + std::to_string(divisor));
}

void HeadlessHost::SpeakerOff() {
  if (sounding_.Stopped(SpeakerSource::Music)) Trace("speaker off");
}

void HeadlessHost::EntryStarted(int row) {
  entryRow_ = row;
  Trace("entry " + std::to_string(row));
}

void HeadlessHost::ScreenShown(const ShownScreen& screen) {
  screen_ = screen;
  Trace("screen " + ScreenName(screen_));
}

void HeadlessHost::MusicStarted(std::string_view tune) {
  Trace("music " + Quoted(tune));
}

void HeadlessHost::TextWrite(std::string_view text) {
  std::cout << text;
  std::cout.flush();
}

std::string HeadlessHost::TextReadLine() {
  std::string line;
  if (!std::getline(std::cin, line)) return "";
  return line;
}

void HeadlessHost::End(int code) {
  ending_ = true;
  if (source_) source_->Finished(code);
  Trace("exit " + std::to_string(code));
  // A trace or a text screen that lost lines makes the run a failure, whatever the program said.
  bool written = true;
  if (trace_) {
    errno = 0;
    trace_->flush();
    if (!*trace_) {
      // A stream that failed long ago keeps only that it failed; its buffer may still say why.
      if (errno == 0) trace_->rdbuf()->pubsync();
      const int error = errno;
      std::fprintf(stderr, "vorlen-kesh-headless: the trace could not be written%s%s\n",
                   error != 0 ? ": " : "", error != 0 ? std::strerror(error) : "");
      written = false;
    }
  }
  if (!StandardOutputWritten("vorlen-kesh-headless")) written = false;
  SetTextListener(nullptr);
  std::exit(written ? code : ExitOutputFailed);
}
