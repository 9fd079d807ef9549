// The headless host and the runner around it.
#include "platform/headless/headless_host.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <thread>

#include "platform/cursor_overlay.h"
#include "platform/file_text.h"
#include "platform/graphics.h"
#include "platform/png.h"
#include "platform/quoted.h"
#include "platform/runtime.h"
#include "platform/standard_output.h"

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

// The longest script the runner reads. Its waits, a day at most each, then add up to far less
// than the virtual clock holds.
constexpr std::size_t MaxScriptBytes = 64 << 20;

std::int64_t TickTime(std::int64_t k) {
  return TickMicroseconds(k);
}

// Two digits, from 00 to max: no sign.
std::optional<int> Field(std::string_view text, int max) {
  if (text.size() != 2 || !std::isdigit(static_cast<unsigned char>(text[0])) ||
      !std::isdigit(static_cast<unsigned char>(text[1]))) {
    return std::nullopt;
  }
  const int value = (text[0] - '0') * 10 + (text[1] - '0');
  if (value > max) return std::nullopt;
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
    "                            [--seed N] [--fail-link N] [--monkey SEED [--events N]]\n"
    "                            [--] [PROGRAM ARGS...]\n"
    "Runs the game with no window: input from the script, a trace of texts and sounds.\n"
    "--monkey plays at random after the script (or from the start), N actions (default 1000)\n"
    "chosen from SEED, and reports on stderr how far it went.\n"
    "Exit status: the program's own; 3 when the script (or the random play) ran out; 4 when a\n"
    "pixel check failed; 5 when the program read no input for too long (a hang); 6 when the\n"
    "trace or standard output could not be written; 2 for a usage error or a script that cannot\n"
    "be read.\n";

// Ends the process when the program has read no input for a long time in real time: a loop that
// neither reads nor delays leaves virtual time standing, so only the wall clock sees it.
void StartWatchdog() {
  std::thread([] {
    std::uint64_t last = ReadCount.load(std::memory_order_relaxed);
    int still = 0;
    for (;;) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      const std::uint64_t now = ReadCount.load(std::memory_order_relaxed);
      if (now != last) {
        last = now;
        still = 0;
      } else if (++still >= HangLimitRealSeconds) {
        // No allocation on this thread: nothing here may throw.
        std::fprintf(stderr,
                     "vorlen-kesh-headless: the program read no input for %d s of real time: "
                     "it hangs\n",
                     HangLimitRealSeconds);
        std::_Exit(ExitHang);
      }
    }
  }).detach();
}

}  // namespace

std::int64_t TickMicroseconds(std::int64_t tick) {
  // Without the product k × 65536 × 10^6, which would overflow after three months.
  constexpr std::int64_t PerPeriod = TickNumerator * 1000000;  // microseconds of D ticks
  return tick / TickDenominator * PerPeriod + tick % TickDenominator * PerPeriod / TickDenominator;
}

std::optional<RunnerOptions> ParseRunnerOptions(const std::vector<std::string>& args,
                                                std::string& error) {
  RunnerOptions options;
  bool eventsGiven = false;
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
    } else if (arg == "--monkey") {
      const auto text = value(arg);
      if (!text) return std::nullopt;
      options.monkeySeed = ReadNumber<std::uint64_t>(*text);
      if (!options.monkeySeed) {
        error = "--monkey needs a whole number as its seed";
        return std::nullopt;
      }
    } else if (arg == "--events") {
      const auto text = value(arg);
      if (!text) return std::nullopt;
      const auto n = ReadNumber<std::int64_t>(*text);
      if (!n || *n < 1) {
        error = "--events needs a number of actions from 1";
        return std::nullopt;
      }
      options.monkeyEvents = *n;
      eventsGiven = true;
    } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      error = "unknown option: " + QuotedExcerpt(arg);
      return std::nullopt;
    } else {
      break;
    }
  }
  if (eventsGiven && !options.monkeySeed) {
    error = "--events goes with --monkey";
    return std::nullopt;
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
  Trace("text " + std::to_string(x) + ' ' + std::to_string(y) + ' ' + std::to_string(colour) + ' ' +
        Quoted(text));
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
  const MonkeyView view{pointer_, confinement_, cursor_, readingKey_, sourceTexts_};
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
  ReadCount.fetch_add(1, std::memory_order_relaxed);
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
    readsSinceAction_ = 0;
    ++next_;
    ArmNext();
    Apply(action);
    return;
  }
  const bool sourceLeft = source_ != nullptr && eventsLeft_ > 0;
  if (readsSinceAction_ >= ReadsBetweenActions && !sourceLeft) Halt(ExitScriptRunOut);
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
  ending_ = true;
  if (source_) source_->Finished(code, sourceActions_);
  Trace("exit " + std::to_string(code));
  // A trace or a text screen that lost lines makes the run a failure, whatever the program said.
  bool written = true;
  if (trace_) {
    errno = 0;
    trace_->flush();
    if (!*trace_) {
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

namespace {

// A file name for a message: as it is when short and plain, else quoted and cut short.
std::string ShownName(const std::string& name) {
  const bool plain =
      name.size() <= ExcerptBytes && std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
      });
  return plain ? name : QuotedExcerpt(name);
}

int RunRunner(const std::vector<std::string>& args, const Program& program,
              const MonkeyMaker& monkey) {
  std::string error;
  const auto options = ParseRunnerOptions(args, error);
  if (!options) {
    std::cerr << "vorlen-kesh-headless: " << error << '\n' << Usage;
    return ExitUsage;
  }
  if (options->help) {
    std::cout << Usage;
    return StandardOutputWritten("vorlen-kesh-headless") ? 0 : ExitOutputFailed;
  }
  if (options->monkeySeed && !monkey) {
    std::cerr << "vorlen-kesh-headless: this program has no random player\n";
    return ExitUsage;
  }

  Script script;
  if (options->scriptPath) {
    const FileText file = ReadFileText(*options->scriptPath, MaxScriptBytes);
    if (!file.read) {
      std::cerr << "vorlen-kesh-headless: cannot read the script "
                << ShownName(*options->scriptPath) << ": " << file.problem << '\n';
      return ExitUsage;
    }
    ScriptError scriptError;
    const auto read = ReadScript(file.text, scriptError);
    if (!read) {
      std::cerr << ShownName(*options->scriptPath) << ':' << scriptError.line << ": "
                << scriptError.message << '\n';
      return ExitUsage;
    }
    script = *read;
  }

  // The trace lives until the process ends, which it does inside the program.
  static std::unique_ptr<std::ofstream> trace;
  if (options->tracePath) {
    trace = std::make_unique<std::ofstream>(*options->tracePath);
    if (!*trace) {
      std::cerr << "vorlen-kesh-headless: cannot write the trace " << ShownName(*options->tracePath)
                << ": " << std::strerror(errno) << '\n';
      return ExitUsage;
    }
  }

  static std::unique_ptr<HeadlessHost> host;
  host =
      std::make_unique<HeadlessHost>(std::move(script), options->clock, options->seed, trace.get());
  SetHost(host.get());
  static std::unique_ptr<ActionSource> source;
  if (options->monkeySeed) {
    source = monkey(*options->monkeySeed);
    host->SetActionSource(source.get(), options->monkeyEvents);
    StartWatchdog();
  }
  if (options->failLink > 0) FailNthRegistration(options->failLink);
  // The game ends the process itself, through the exit chain, and catches what it throws.
  program(options->programArgs);
  // A program that returns ends as one that halts with 0.
  Halt(0);
}

}  // namespace

int RunHeadless(int argc, char** argv, const Program& program, const MonkeyMaker& monkey) {
  // Before the program runs (the arguments' copies, the options, the script, the trace), nothing
  // is open that the exit chain would have to close.
  try {
    return RunRunner(std::vector<std::string>(argv + 1, argv + argc), program, monkey);
  } catch (const std::bad_alloc&) {
    std::fputs("vorlen-kesh-headless: out of memory\n", stderr);
    return OutOfMemoryExit;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vorlen-kesh-headless: %s\n", error.what());
    return 1;
  }
}
