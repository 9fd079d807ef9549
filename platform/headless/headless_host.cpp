// The headless host: the virtual clock, the scripted input, the trace.
#include "platform/headless/headless_host.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "platform/cursor_overlay.h"
#include "platform/desktop/png.h"
#include "platform/desktop/standard_output.h"
#include "platform/graphics.h"
#include "platform/quoted.h"
#include "platform/runtime.h"

namespace {

constexpr std::int64_t MicrosecondsPerHundredth = 10000;
constexpr std::int64_t MicrosecondsPerDay = std::int64_t{HundredthsPerDay} * 10000;
// What one read of the input costs in virtual time: a waiting loop lets a millisecond pass, a
// poll made while working (the search's test of the right button) much less.
constexpr std::int64_t WaitingReadMicroseconds = 1000;
constexpr std::int64_t WorkingReadMicroseconds = 10;
constexpr std::size_t MaxRecentTexts = 4096;
constexpr std::size_t MaxSourceTexts = 256;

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

HeadlessHost::HeadlessHost(Script script, TimeOfDay start, std::optional<std::uint64_t> seed,
                           std::ostream* trace)
    : script_(std::move(script)),
      startMicroseconds_(std::int64_t{HundredthsOfDay(start)} * MicrosecondsPerHundredth),
      seed_(seed),
      trace_(trace) {
  SetTextListener(
      [this](int x, int y, int colour, std::string_view text) { TextDrawn(x, y, colour, text); });
  ArmNext();
}

Result<Done> HeadlessHost::OpenScreen() {
  return Done{};
}

void HeadlessHost::Advance(std::int64_t microseconds) {
  const std::int64_t target = elapsed_ + microseconds;
  // The tick runs at its own moments, inside the time that passes.
  while (nextTickAt_ <= target) {
    ++ticks_;
    elapsed_ = nextTickAt_;
    nextTickAt_ = TickMicroseconds(ticks_ + 1);
    if (tickHandler_) tickHandler_();
  }
  elapsed_ = target;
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
    if (sourceTexts_.size() >= MaxSourceTexts) sourceTexts_.erase(sourceTexts_.begin());
    sourceTexts_.emplace_back(text);
  }
  // Kept for the next await; a program that draws without end between two awaits keeps only its
  // latest texts.
  if (recentTexts_.size() >= MaxRecentTexts) recentTexts_.erase(recentTexts_.begin());
  recentTexts_.emplace_back(text);
}

// Readies the action now next: a wait starts counting from here.
void HeadlessHost::ArmNext() {
  waitUntil_.reset();
  armedAt_ = elapsed_;
  if (next_ < script_.actions.size() && script_.actions[next_].kind == ActionKind::Wait) {
    waitUntil_ = elapsed_ + script_.actions[next_].ms * 1000;
  }
}

void HeadlessHost::SetActionSource(ActionSource* source, std::int64_t events) {
  source_ = source;
  scriptActions_ = script_.actions.size();
  eventsLeft_ = source ? events : 0;
}

// Once the script is over, the source's next actions; false when there are none.
bool HeadlessHost::TakeFromSource() {
  if (!source_ || eventsLeft_ <= 0) return false;
  const MonkeyView view{pointer_, confinement_, cursor_, readingKey_, sourceTexts_, screen_};
  std::vector<Action> actions = source_->Next(view);
  sourceTexts_.clear();
  if (actions.empty()) {
    eventsLeft_ = 0;
    return false;
  }
  if (static_cast<std::int64_t>(actions.size()) > eventsLeft_) {
    actions.resize(static_cast<std::size_t>(eventsLeft_));
  }
  eventsLeft_ -= static_cast<std::int64_t>(actions.size());
  sourceActions_ += static_cast<std::int64_t>(actions.size());
  for (Action& action : actions) script_.actions.push_back(std::move(action));
  ArmNext();
  return true;
}

void HeadlessHost::OnRead(bool waiting) {
  Advance(waiting ? WaitingReadMicroseconds : WorkingReadMicroseconds);
  lastReadAt_ = elapsed_;
  // This thread alone writes it: a plain store, not a locked add, at every read.
  ReadCount.store(ReadCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  // The count matters only up to the reads between two actions: it stops there, so that no wait
  // however long makes it wrap.
  const int readsBefore = readsSinceAction_;
  if (readsSinceAction_ <= ReadsBetweenActions) ++readsSinceAction_;
  // Random play chooses when its first action could land, so that it sees the screen the
  // program now waits on.
  while (next_ < script_.actions.size() ||
         (readsSinceAction_ > 0 && readsBefore >= ReadsBetweenActions && TakeFromSource())) {
    const Action& action = script_.actions[next_];
    if (action.kind == ActionKind::Wait) {
      if (elapsed_ < *waitUntil_) return;
      ++next_;
      ArmNext();
      continue;
    }
    if (action.kind == ActionKind::Await) {
      // Most reads come with no new text (the search polls the button at every node).
      if (recentTexts_.empty()) {
        if (elapsed_ - armedAt_ <= AwaitLimitMicroseconds) return;
      }
      const auto met = std::find_if(
          recentTexts_.begin(), recentTexts_.end(),
          [&](const std::string& text) { return text.find(action.text) != std::string::npos; });
      if (met == recentTexts_.end()) {
        // Each read looks at every text drawn since the last: these can no longer meet it.
        recentTexts_.clear();
        if (elapsed_ - armedAt_ > AwaitLimitMicroseconds) {
          std::cerr << "script line " << action.line << ": no text with "
                    << QuotedExcerpt(action.text) << " was drawn within "
                    << AwaitLimitMicroseconds / 1000000 << " s\n";
          Halt(ExitScriptRunOut);
        }
        return;
      }
      recentTexts_.erase(recentTexts_.begin(), met + 1);
      readsSinceAction_ = 0;
      ++next_;
      ArmNext();
      // The action after an await needs its own reads, unless it is to come at once.
      continue;
    }
    // An await met at this very read leaves the count at 0: the action comes at a later read.
    const int needed = action.atOnce ? 0 : ReadsBetweenActions;
    if (readsSinceAction_ == 0 || readsBefore < needed) return;
    // A line in the game's terms becomes its pointer actions when it is due, with the screen
    // shown then; the first of them takes effect now.
    if (action.kind == ActionKind::Symbol) ExpandSymbol();
    const Action& due = script_.actions[next_];
    readsSinceAction_ = 0;
    ++next_;
    ArmNext();
    Apply(due);
    return;
  }
  const bool sourceLeft = source_ != nullptr && eventsLeft_ > 0;
  if (readsSinceAction_ >= ReadsBetweenActions && !sourceLeft) Halt(ExitScriptRunOut);
}

void HeadlessHost::ExpandSymbol() {
  const Action symbolic = script_.actions[next_];
  std::string error = "a line in the game's terms needs the game's screens";
  std::optional<std::vector<Action>> actions;
  if (resolver_) actions = resolver_(symbolic, ScriptPlace{screen_, entryRow_}, error);
  if (!actions) {
    std::cerr << "script line " << symbolic.line << ": " << error << '\n';
    Halt(ExitUsage);
  }
  for (Action& action : *actions) action.line = symbolic.line;
  // Random play's actions are counted after the script's, which has grown.
  if (next_ < scriptActions_) scriptActions_ = scriptActions_ - 1 + actions->size();
  if (!actions->empty()) actions->front().atOnce = symbolic.atOnce;
  const auto at = script_.actions.begin() + static_cast<std::ptrdiff_t>(next_);
  script_.actions.insert(script_.actions.erase(at), actions->begin(), actions->end());
}

namespace {

// The trace line of an action of random play, so that a run can be followed.
std::string ActionLine(const Action& action) {
  const auto button = [](int buttons) { return buttons == RightButton ? "right" : "left"; };
  switch (action.kind) {
    case ActionKind::Move:
      return "move " + std::to_string(action.x) + ' ' + std::to_string(action.y);
    case ActionKind::Press:
      return std::string("press ") + button(action.buttons);
    case ActionKind::Release:
      return std::string("release ") + button(action.buttons);
    case ActionKind::Keys: {
      std::string keys = "keys";
      for (const int key : action.keys) keys += ' ' + std::to_string(key);
      return keys;
    }
    default:
      return "other";
  }
}

}  // namespace

void HeadlessHost::Apply(const Action& action) {
  if (source_ && next_ > scriptActions_) Trace("monkey " + ActionLine(action));
  switch (action.kind) {
    case ActionKind::Move:
      pointer_.x = action.x;
      pointer_.y = action.y;
      Clamp();
      break;
    case ActionKind::Press:
      pointer_.buttons |= action.buttons;
      break;
    case ActionKind::Release:
      pointer_.buttons &= ~action.buttons;
      break;
    case ActionKind::Keys:
      keys_.insert(keys_.end(), action.keys.begin(), action.keys.end());
      break;
    case ActionKind::Shot:
      if (!WritePng(action.text,
                    RenderScreenWithCursor(TheScreen(), cursor_, pointer_.x, pointer_.y))) {
        std::cerr << "script line " << action.line << ": cannot write "
                  << QuotedExcerpt(action.text) << '\n';
        Halt(ExitUsage);
      }
      break;
    case ActionKind::Pixel: {
      const int found = TheScreen().At(action.x, action.y);
      if (found != action.colour) {
        std::cerr << "script line " << action.line << ": pixel " << action.x << ' ' << action.y
                  << " is " << found << ", not " << action.colour << '\n';
        Halt(ExitPixelMismatch);
      }
      break;
    }
    case ActionKind::Wait:
    case ActionKind::Await:
    case ActionKind::Symbol:  // made into pointer actions before it comes to this
      break;
  }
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
  pointer_.x = x;
  pointer_.y = y;
  Clamp();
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
  const std::int64_t hundredths =
      ((startMicroseconds_ + elapsed_) % MicrosecondsPerDay) / MicrosecondsPerHundredth;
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

void HeadlessHost::ScreenShown(std::string_view name) {
  screen_.assign(name);
  Trace("screen " + screen_);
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
  if (source_) source_->Finished(code, sourceActions_);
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
