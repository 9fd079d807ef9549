// The runner around the headless host: its command line, the script and the trace it opens, and
// random play's watch on real time.
#include "platform/headless/runner.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <thread>

#include "platform/desktop/file_text.h"
#include "platform/desktop/output_file.h"
#include "platform/desktop/standard_output.h"
#include "platform/graphics.h"
#include "platform/hosting/picture.h"
#include "platform/quoted.h"
#include "platform/runtime.h"

namespace {

// The longest script the runner reads. Its waits, a day at most each, then add up to far less
// than the virtual clock holds.
constexpr std::size_t MaxScriptBytes = 64 << 20;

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

// "X Y W H": four whole numbers, the width and the height from 1.
std::optional<WherePicture> ReadPicture(std::string_view text) {
  std::array<int, 4> numbers{};
  for (std::size_t n = 0; n < numbers.size(); ++n) {
    const std::size_t end = std::min(text.find(' '), text.size());
    const auto number = ReadNumber<int>(text.substr(0, end));
    if (!number || *number < (n < 2 ? 0 : 1) || *number > 100000) return std::nullopt;
    numbers[n] = *number;
    text.remove_prefix(std::min(end + 1, text.size()));
    if ((n + 1 < numbers.size()) == text.empty()) return std::nullopt;
  }
  return WherePicture{numbers[0], numbers[1], numbers[2], numbers[3]};
}

// Every option of the runner's own.
constexpr std::array<std::string_view, 11> RunnerOptionNames = {
    "--help",  "--boxes",     "--where",  "--picture", "--script", "--trace",
    "--clock", "--fail-link", "--monkey", "--events",  "--seed"};

constexpr const char* Usage =
    "usage: vorlen-kesh-headless [--script FILE] [--trace FILE] [--clock HH:MM:SS.CC]\n"
    "                            [--seed N] [--fail-link N] [--monkey SEED [--events N]]\n"
    "                            [--boxes]\n"
    "                            [--] [PROGRAM ARGS...]\n"
    "       vorlen-kesh-headless --where SCREEN LINE [--picture \"X Y W H\"]\n"
    "Runs the game with no window: input from the script, a trace of texts and sounds.\n"
    "--monkey plays at random after the script (or from the start), N actions (default 1000)\n"
    "chosen from SEED, and reports on stderr how far it went. --boxes adds to the trace a\n"
    "textbox line after each text line: the text's box and the viewport it was drawn in.\n"
    "--where prints the move, press and release lines that a line in the game's terms\n"
    "(\"drag colour 1 to hole 3 row 0\") stands for on SCREEN (\"board 4 6\"), or the point\n"
    "or area of a place (\"row 3 pin 1\", \"prompt\"), and ends; with --picture, in the\n"
    "pixels of a window whose picture of the screen fills that rectangle.\n"
    "Exit status: the program's own; 3 when the script (or the random play) ran out; 4 when a\n"
    "pixel check failed; 5 when the program read no input for too long (a hang); 6 when the\n"
    "trace or standard output could not be written; 2 for a usage error or a script that cannot\n"
    "be read.\n";

// Ends the process when the program has read no input for a long time in real time: a loop that
// neither reads nor delays leaves virtual time standing, so only the wall clock sees it.
void StartWatchdog() {
  std::thread([] {
    std::uint64_t last = InputReadsSoFar();
    int still = 0;
    for (;;) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      const std::uint64_t now = InputReadsSoFar();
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

Result<RunnerOptions> ParseRunnerOptions(const std::vector<std::string>& args) {
  RunnerOptions options;
  bool eventsGiven = false;
  bool separated = false;  // the options ended with "--"
  std::size_t i = 0;
  // The value after the option, if there is one.
  auto value = [&]() -> std::optional<std::string> {
    if (i + 1 >= args.size()) return std::nullopt;
    return args[++i];
  };
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      ++i;
      separated = true;
      break;
    }
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--boxes") {
      options.boxes = true;
    } else if (arg == "--where") {
      if (i + 2 >= args.size()) {
        return Failure("--where needs a screen and a line");
      }
      options.whereScreen = args[++i];
      options.whereLine = args[++i];
    } else if (arg == "--picture") {
      const auto text = value();
      if (!text) return Failure(arg + " needs a value");
      options.wherePicture = ReadPicture(*text);
      if (!options.wherePicture) {
        return Failure("--picture needs the picture's place in a window as \"X Y W H\", not " +
                       QuotedExcerpt(*text));
      }
    } else if (arg == "--script" || arg == "--trace") {
      const auto file = value();
      if (!file) return Failure(arg + " needs a value");
      (arg == "--script" ? options.scriptPath : options.tracePath) = *file;
    } else if (arg == "--clock") {
      const auto text = value();
      if (!text) return Failure(arg + " needs a value");
      const auto clock = ReadClock(*text);
      if (!clock) {
        return Failure("--clock needs a time of day as HH:MM:SS.CC");
      }
      options.clock = *clock;
    } else if (arg == "--seed") {
      const auto text = value();
      if (!text) return Failure(arg + " needs a value");
      options.seed = ReadNumber<std::uint64_t>(*text);
      if (!options.seed) {
        return Failure("--seed needs a whole number");
      }
    } else if (arg == "--fail-link") {
      const auto text = value();
      if (!text) return Failure(arg + " needs a value");
      const auto n = ReadNumber<int>(*text);
      if (!n || *n < 1) {
        return Failure("--fail-link needs a registration number from 1");
      }
      options.failLink = *n;
    } else if (arg == "--monkey") {
      const auto text = value();
      if (!text) return Failure(arg + " needs a value");
      options.monkeySeed = ReadNumber<std::uint64_t>(*text);
      if (!options.monkeySeed) {
        return Failure("--monkey needs a whole number as its seed");
      }
    } else if (arg == "--events") {
      const auto text = value();
      if (!text) return Failure(arg + " needs a value");
      const auto n = ReadNumber<std::int64_t>(*text);
      if (!n || *n < 1) {
        return Failure("--events needs a number of actions from 1");
      }
      options.monkeyEvents = *n;
      eventsGiven = true;
    } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      return Failure("unknown option: " + QuotedExcerpt(arg));
    } else {
      break;
    }
  }
  // A word that the runner does not know ends its options, and the program takes the rest; an
  // option of the runner's among those words was meant for it, and would be lost.
  for (std::size_t j = i; !separated && j < args.size() && args[j] != "--"; ++j) {
    if (std::find(RunnerOptionNames.begin(), RunnerOptionNames.end(), args[j]) !=
        RunnerOptionNames.end()) {
      return Failure(args[j] + " after " + QuotedExcerpt(args[i]) +
                     ", a word for the program: the runner's options come first");
    }
  }
  if (options.wherePicture && !options.whereScreen) return Failure("--picture goes with --where");
  if (eventsGiven && !options.monkeySeed) {
    return Failure("--events goes with --monkey");
  }
  options.programArgs.assign(args.begin() + static_cast<std::ptrdiff_t>(std::min(i, args.size())),
                             args.end());
  if (options.whereScreen && !options.programArgs.empty()) {
    return Failure("--where takes a screen and a line, and nothing after them: not " +
                   QuotedExcerpt(options.programArgs.front()));
  }
  return options;
}

namespace {

// A file name for a message: as it is when short and plain, else quoted and cut short.
std::string ShownName(const std::string& name) {
  return name.size() <= ExcerptBytes ? ShownInLine(name) : QuotedExcerpt(name);
}

// --where: the coordinate lines of one line in the game's terms on a screen, or the place a line
// names, in the game's pixels or in those of a window whose picture fills `picture`.
int PrintWhere(const RunnerOptions& options, const WhereResolver& where) {
  if (!where) {
    std::cerr << "vorlen-kesh-headless: --where: this program knows no screens\n";
    return ExitUsage;
  }
  const Result<WhereAnswer> answer = where(*options.whereScreen, options.whereLine);
  if (!answer) {
    std::cerr << "vorlen-kesh-headless: --where: " << answer.Why() << '\n';
    return ExitUsage;
  }
  const std::optional<WherePicture>& picture = options.wherePicture;
  const auto point = [&](int x, int y) {
    if (!picture) return std::to_string(x) + ' ' + std::to_string(y);
    const WindowPoint at =
        GameToPicture(Viewport{picture->x, picture->y, picture->width, picture->height}, x, y);
    return std::to_string(at.x) + ' ' + std::to_string(at.y);
  };
  for (const Action& action : answer->actions) {
    const char* button = action.buttons == RightButton ? "right" : "left";
    switch (action.kind) {
      case ActionKind::Move:
        std::cout << "move " << point(action.x, action.y) << '\n';
        break;
      case ActionKind::Press:
        std::cout << "press " << button << '\n';
        break;
      case ActionKind::Release:
        std::cout << "release " << button << '\n';
        break;
      default:
        break;
    }
  }
  if (answer->place) {
    const ScreenRect& place = *answer->place;
    if (place.left == place.right && place.top == place.bottom) {
      std::cout << "point " << point(place.left, place.top) << '\n';
    } else {
      Viewport area{place.left, place.top, place.right - place.left + 1,
                    place.bottom - place.top + 1};
      if (picture) {
        area =
            AreaInPicture(Viewport{picture->x, picture->y, picture->width, picture->height}, place);
      }
      std::cout << "area " << area.x << ' ' << area.y << ' ' << area.w << ' ' << area.h << '\n';
    }
  }
  return StandardOutputWritten("vorlen-kesh-headless") ? 0 : ExitOutputFailed;
}

int RunRunner(const std::vector<std::string>& args, const Program& program, const InputMaker& input,
              const WhereResolver& where, const ScriptVocabulary* vocabulary) {
  const Result<RunnerOptions> options = ParseRunnerOptions(args);
  if (!options) {
    std::cerr << "vorlen-kesh-headless: " << options.Why() << '\n' << Usage;
    return ExitUsage;
  }
  if (options->help) {
    std::cout << Usage;
    return StandardOutputWritten("vorlen-kesh-headless") ? 0 : ExitOutputFailed;
  }
  if (options->whereScreen) return PrintWhere(*options, where);

  Script script;
  if (options->scriptPath) {
    const FileText file = ReadFileText(*options->scriptPath, MaxScriptBytes);
    if (!file.read) {
      std::cerr << "vorlen-kesh-headless: cannot read the script "
                << ShownName(*options->scriptPath) << ": " << file.problem << '\n';
      return ExitUsage;
    }
    const auto read = ReadScript(file.text, vocabulary);
    if (!read) {
      std::cerr << ShownName(*options->scriptPath) << ':' << read.Why().line << ": "
                << read.Why().message << '\n';
      return ExitUsage;
    }
    script = *read;
  }

  // The trace lives until the process ends, which it does inside the program.
  static std::unique_ptr<OutputFile> trace;
  if (options->tracePath) {
    const int fd = OpenOutputFile(*options->tracePath);
    if (fd < 0) {
      std::cerr << "vorlen-kesh-headless: cannot write the trace " << ShownName(*options->tracePath)
                << ": " << OpenOutputProblem(errno) << '\n';
      return ExitUsage;
    }
    trace = std::make_unique<OutputFile>(fd);
  }

  // The program's input: the script player, with random play after the script.
  static std::unique_ptr<InputSource> source;
  Result<std::unique_ptr<InputSource>> made = input(std::move(script), *options);
  if (!made) {
    std::cerr << "vorlen-kesh-headless: " << made.Why() << '\n';
    return ExitUsage;
  }
  source = *std::move(made);
  static std::unique_ptr<HeadlessHost> host;
  host = std::make_unique<HeadlessHost>(options->clock, options->seed,
                                        trace ? &trace->Stream() : nullptr);
  host->SetInputSource(source.get());
  host->TraceTextBoxes(options->boxes);
  SetHost(host.get());
  if (options->monkeySeed) StartWatchdog();
  if (options->failLink > 0) FailNthRegistration(options->failLink);
  // The game ends the process itself, through the exit chain, and catches what it throws.
  program(options->programArgs);
  // A program that returns ends as one that halts with 0.
  Halt(0);
}

}  // namespace

int RunHeadless(int argc, char** argv, const Program& program, const InputMaker& input,
                const WhereResolver& where, const ScriptVocabulary* vocabulary) {
  return RunRunner(std::vector<std::string>(argv + 1, argv + argc), program, input, where,
                   vocabulary);
}
