// The headless host and the runner around it.
#include "platform/headless/headless_host.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "platform/cursor_overlay.h"
#include "platform/graphics.h"
#include "platform/png.h"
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

// Microseconds from the start to tick `k`.
std::int64_t TickTime(std::int64_t k) {
  return k * TickNumerator * 1000000 / TickDenominator;
}

std::optional<int> Field(std::string_view text, int max) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (text.size() != 2 || result.ec != std::errc() || result.ptr != end || value > max) {
    return std::nullopt;
  }
  return value;
}

// HH:MM:SS.CC
std::optional<TimeOfDay> ReadClock(std::string_view text) {
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') return std::nullopt;
  const auto hour = Field(text.substr(0, 2), 23);
  const auto minute = Field(text.substr(3, 2), 59);
  const auto second = Field(text.substr(6, 2), 59);
  const auto hundredths = Field(text.substr(9, 2), 99);
  if (!hour || !minute || !second || !hundredths) return std::nullopt;
  return TimeOfDay{static_cast<std::uint16_t>(*hour), static_cast<std::uint16_t>(*minute),
                   static_cast<std::uint16_t>(*second), static_cast<std::uint16_t>(*hundredths)};
}

template <typename Number>
std::optional<Number> ReadNumber(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

constexpr const char* Usage =
    "usage: vorlen-kesh-headless [--script FILE] [--trace FILE] [--clock HH:MM:SS.CC]\n"
    "                            [--seed N] [--fail-link N] [--] [PROGRAM ARGS...]\n"
    "Runs the game with no window: input from the script, a trace of texts and sounds.\n"
    "Exit status: the program's own; 3 when the script ran out; 4 when a pixel check failed;\n"
    "2 for a usage error or a script line that cannot be read.\n";

}  // namespace

std::optional<RunnerOptions> ParseRunnerOptions(const std::vector<std::string>& args,
                                                std::string& error) {
  RunnerOptions options;
  std::size_t i = 0;
  auto value = [&](const std::string& option) -> std::optional<std::string> {
    if (i + 1 >= args.size()) {
      error = option + " needs a value";
      return std::nullopt;
    }
    return args[++i];
  };
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--script" || arg == "--trace") {
      const auto file = value(arg);
      if (!file) return std::nullopt;
      (arg == "--script" ? options.scriptPath : options.tracePath) = *file;
    } else if (arg == "--clock") {
      const auto text = value(arg);
      if (!text) return std::nullopt;
      const auto clock = ReadClock(*text);
      if (!clock) {
        error = "--clock needs a time of day as HH:MM:SS.CC";
        return std::nullopt;
      }
      options.clock = *clock;
    } else if (arg == "--seed") {
      const auto text = value(arg);
      if (!text) return std::nullopt;
      options.seed = ReadNumber<std::uint64_t>(*text);
      if (!options.seed) {
        error = "--seed needs a whole number";
        return std::nullopt;
      }
    } else if (arg == "--fail-link") {
      const auto text = value(arg);
      if (!text) return std::nullopt;
      const auto n = ReadNumber<int>(*text);
      if (!n || *n < 1) {
        error = "--fail-link needs a registration number from 1";
        return std::nullopt;
      }
      options.failLink = *n;
    } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      error = "unknown option: " + Quoted(arg);
      return std::nullopt;
    } else {
      break;
    }
  }
  options.programArgs.assign(args.begin() + static_cast<std::ptrdiff_t>(std::min(i, args.size())),
                             args.end());
  return options;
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

bool HeadlessHost::OpenScreen(std::string&) {
  return true;
}

void HeadlessHost::Advance(std::int64_t microseconds) {
  const std::int64_t target = elapsed_ + microseconds;
  // The tick runs at its own moments, inside the time that passes.
  while (TickTime(ticks_ + 1) <= target) {
    ++ticks_;
    elapsed_ = TickTime(ticks_);
    if (tickHandler_) tickHandler_();
  }
  elapsed_ = target;
}

void HeadlessHost::Trace(const std::string& line) {
  if (trace_) *trace_ << elapsed_ / 1000 << ' ' << line << '\n';
}

void HeadlessHost::TextDrawn(int x, int y, int colour, std::string_view text) {
  Trace("text " + std::to_string(x) + ' ' + std::to_string(y) + ' ' + std::to_string(colour) + ' ' +
        Quoted(text));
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

void HeadlessHost::OnRead(bool waiting) {
  Advance(waiting ? WaitingReadMicroseconds : WorkingReadMicroseconds);
  const int readsBefore = readsSinceAction_++;
  while (next_ < script_.actions.size()) {
    const Action& action = script_.actions[next_];
    if (action.kind == ActionKind::Wait) {
      if (elapsed_ < *waitUntil_) return;
      ++next_;
      ArmNext();
      continue;
    }
    if (action.kind == ActionKind::Await) {
      const auto met = std::find_if(
          recentTexts_.begin(), recentTexts_.end(),
          [&](const std::string& text) { return text.find(action.text) != std::string::npos; });
      if (met == recentTexts_.end()) {
        // Each read looks at every text drawn since the last: these can no longer meet it.
        recentTexts_.clear();
        if (elapsed_ - armedAt_ > AwaitLimitMicroseconds) {
          std::cerr << "script line " << action.line << ": no text with \"" << action.text
                    << "\" was drawn within " << AwaitLimitMicroseconds / 1000000 << " s\n";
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
    readsSinceAction_ = 0;
    ++next_;
    ArmNext();
    Apply(action);
    return;
  }
  if (readsSinceAction_ >= ReadsBetweenActions) Halt(ExitScriptRunOut);
}

void HeadlessHost::Apply(const Action& action) {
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
        std::cerr << "script line " << action.line << ": cannot write " << action.text << '\n';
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
  while (keys_.empty()) OnRead(true);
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
  toneOn_ = true;
  Trace("tone " + std::to_string(hz));
}

void HeadlessHost::ToneOff() {
  if (!toneOn_) return;
  toneOn_ = false;
  Trace("tone off");
}

void HeadlessHost::SpeakerTone(int divisor) {
  speakerOn_ = true;
  Trace("speaker " + std::to_string(divisor));
}

void HeadlessHost::SpeakerOff() {
  if (!speakerOn_) return;
  speakerOn_ = false;
  Trace("speaker off");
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
  Trace("exit " + std::to_string(code));
  if (trace_) trace_->flush();
  std::cout.flush();
  SetTextListener(nullptr);
  std::exit(code);
}

int RunHeadless(const std::vector<std::string>& args, const Program& program) {
  std::string error;
  const auto options = ParseRunnerOptions(args, error);
  if (!options) {
    std::cerr << "vorlen-kesh-headless: " << error << '\n' << Usage;
    return ExitUsage;
  }
  if (options->help) {
    std::cout << Usage;
    return 0;
  }

  Script script;
  if (options->scriptPath) {
    std::ifstream file(*options->scriptPath, std::ios::binary);
    if (!file) {
      std::cerr << "vorlen-kesh-headless: cannot read " << *options->scriptPath << '\n';
      return ExitUsage;
    }
    std::ostringstream source;
    source << file.rdbuf();
    ScriptError scriptError;
    const auto read = ReadScript(source.str(), scriptError);
    if (!read) {
      std::cerr << *options->scriptPath << ':' << scriptError.line << ": " << scriptError.message
                << '\n';
      return ExitUsage;
    }
    script = *read;
  }

  // The trace lives until the process ends, which it does inside the program.
  static std::unique_ptr<std::ofstream> trace;
  if (options->tracePath) {
    trace = std::make_unique<std::ofstream>(*options->tracePath);
    if (!*trace) {
      std::cerr << "vorlen-kesh-headless: cannot write " << *options->tracePath << '\n';
      return ExitUsage;
    }
  }

  static std::unique_ptr<HeadlessHost> host;
  host =
      std::make_unique<HeadlessHost>(std::move(script), options->clock, options->seed, trace.get());
  SetHost(host.get());
  if (options->failLink > 0) FailNthRegistration(options->failLink);
  program(options->programArgs);
  // A program that returns ends as one that halts with 0.
  Halt(0);
}
