// Fuzzes the command lines: the window's (vorlen-kesh), the runner's (vorlen-kesh-headless) and the
// game's four words, on arguments of any content and length (the input split at its NUL bytes).
//
// The window's reader is compared with its rules as the usage text states them: --help and
// --version end at once, --fullscreen, --no-fullscreen, --mute, --no-mute and --save are flags
// (the later of a flag and its opposite counts), --scale takes a whole number from 1 to 16 or
// "auto" and --filter "whole" or "sharp" (as the next word or after "="), "--" hands every word
// after it to the game, and every other word goes to the game unchanged and in order. The runner's:
// what it hands the program is the tail of its arguments, never starting with an option unless
// after "--" and never holding one of its own before a "--" unless after "--", nothing with
// --where, and a command line it takes whole takes "--" and any words after it too (but with
// --where, which takes nothing after its line). A refusal is
// one line of printable text that shows the user's word quoted. The game's words switch a card off
// only when written exactly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/headless/runner.h"
#include "platform/quoted.h"
#include "screens/intro.h"
#include "shell/options.h"
#include "words.h"

namespace {

using Words = std::vector<std::string>;

[[noreturn]] void Fail(const char* what, const Words& args) {
  std::fprintf(stderr, "%s, with %zu words:", what, args.size());
  for (const std::string& arg : args) std::fprintf(stderr, " [%s]", arg.c_str());
  std::fputc('\n', stderr);
  std::abort();
}

bool HasWord(const Words& args, std::string_view word) {
  return std::find(args.begin(), args.end(), word) != args.end();
}

std::size_t Longest(const Words& args) {
  std::size_t longest = 0;
  for (const std::string& arg : args) longest = std::max(longest, arg.size());
  return longest;
}

// One line, no control characters, no longer than a sentence and an excerpt of one word of the
// command line quoted (at most four bytes for each of its bytes), however long the word.
void CheckRefusal(const std::string& message, const Words& args) {
  if (message.empty()) Fail("a refusal without a message", args);
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) Fail("a control character in a refusal", args);
  }
  if (message.size() > 100 + 4 * std::min(Longest(args), ExcerptBytes) + 5) {
    Fail("a refusal out of all proportion", args);
  }
}

// A time of day as the runner takes it: HH:MM:SS.CC, digits only, each field in its range.
bool GoodClock(const std::string& text) {
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') return false;
  const int limits[] = {23, 59, 59, 99};
  for (int field = 0; field < 4; ++field) {
    const char high = text[3 * field];
    const char low = text[3 * field + 1];
    if (high < '0' || high > '9' || low < '0' || low > '9') return false;
    if ((high - '0') * 10 + (low - '0') > limits[field]) return false;
  }
  return true;
}

bool GoodScale(const std::string& text, int& scale) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const std::size_t first = text.find_first_not_of('0');
  if (first == std::string::npos || text.size() - first > 2) return false;
  scale = std::stoi(text.substr(first));
  return scale >= 1 && scale <= MaxScale;
}

// The window's command line by its rules.
CommandLine Expected(const Words& args) {
  CommandLine line;
  bool optionsEnded = false;
  // The value of --NAME given as the next word or after "=", or nothing when it is missing.
  auto value = [&](std::size_t& i, const std::string& name) -> std::optional<std::string> {
    if (args[i] != name) return args[i].substr(name.size() + 1);
    if (i + 1 == args.size()) return std::nullopt;
    return args[++i];
  };
  auto refused = [] {
    CommandLine refused;
    refused.action = CommandLine::Action::Refuse;
    return refused;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded) {
      line.gameArgs.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "--version") {
      line.action = arg == "--help" ? CommandLine::Action::Help : CommandLine::Action::Version;
      return line;
    } else if (arg == "--fullscreen" || arg == "--no-fullscreen") {
      line.settings.fullscreen = arg == "--fullscreen";
    } else if (arg == "--mute" || arg == "--no-mute") {
      line.settings.mute = arg == "--mute";
    } else if (arg == "--save") {
      line.save = true;
    } else if (arg == "--scale" || arg.rfind("--scale=", 0) == 0) {
      const std::optional<std::string> text = value(i, "--scale");
      int scale = 0;
      if (!text || (*text != "auto" && !GoodScale(*text, scale))) return refused();
      line.settings.scale = scale;
    } else if (arg == "--screens" || arg.rfind("--screens=", 0) == 0) {
      const std::optional<std::string> file = value(i, "--screens");
      if (!file || file->empty()) return refused();
      line.screensPath = *file;
    } else if (arg == "--filter" || arg.rfind("--filter=", 0) == 0) {
      const std::optional<std::string> text = value(i, "--filter");
      if (!text || (*text != "whole" && *text != "sharp")) return refused();
      line.settings.filter = *text == "sharp" ? ScaleFilter::Sharp : ScaleFilter::Whole;
    } else {
      line.gameArgs.push_back(arg);
    }
  }
  return line;
}

void CheckWindow(const Words& args) {
  const CommandLine line = ParseCommandLine(args);
  const CommandLine expected = Expected(args);
  if (line.action != expected.action) Fail("the window's reader does other than its rules", args);
  if (line.action == CommandLine::Action::Refuse) {
    if (line.error.rfind("vorlen-kesh: --scale needs ", 0) != 0 &&
        line.error.rfind("vorlen-kesh: --filter needs ", 0) != 0 &&
        line.error != "vorlen-kesh: --screens needs a file") {
      Fail("an odd refusal", args);
    }
    CheckRefusal(line.error, args);
    return;
  }
  if (line.action != CommandLine::Action::Play) return;
  if (line.settings != expected.settings || line.save != expected.save ||
      line.screensPath != expected.screensPath) {
    Fail("the window's options differ from its rules", args);
  }
  if (line.gameArgs != expected.gameArgs)
    Fail("the game's words were not handed on as given", args);

  // The game's words, exactly as written, and only those handed on, switch the cards off.
  auto has = [&](std::string_view word) { return HasWord(expected.gameArgs, word); };
  const CardOptions intro = ReadCardOptions(line.gameArgs, IntroOff, IntroTuneOff);
  const CardOptions end = ReadCardOptions(line.gameArgs, EndOff, EndTuneOff);
  if (intro.show == has(IntroOff) || intro.tune != (intro.show && !has(IntroTuneOff)) ||
      end.show == has(EndOff) || end.tune != (end.show && !has(EndTuneOff))) {
    Fail("the cards do not follow the game's words", args);
  }

  // The window's options taken whole: "--" hands on every word after it, options or not.
  if (line.gameArgs.empty() && !HasWord(args, "--")) {
    Words more = args;
    more.push_back("--");
    more.insert(more.end(), args.begin(), args.end());
    const CommandLine ended = ParseCommandLine(more);
    if (ended.action != CommandLine::Action::Play || ended.gameArgs != args ||
        ended.settings != line.settings || ended.save != line.save ||
        ended.screensPath != line.screensPath) {
      Fail("the window kept words after \"--\"", args);
    }
  }
}

bool IsRunnerOption(const std::string& word) {
  for (const char* option : {"--help", "--boxes", "--where", "--picture", "--script", "--trace",
                             "--clock", "--fail-link", "--monkey", "--events", "--seed"}) {
    if (word == option) return true;
  }
  return false;
}

void CheckRunner(const Words& args) {
  const auto options = ParseRunnerOptions(args);
  if (!options) {
    CheckRefusal(options.Why(), args);
    return;
  }
  const Words& rest = options->programArgs;
  if (rest.size() > args.size()) Fail("the runner handed on more than it was given", args);
  const std::size_t start = args.size() - rest.size();
  // Every clock it took is a time of day: no sign, no field out of range.
  for (std::size_t i = 0; i + 1 < start; ++i) {
    if (args[i] == "--") break;
    if (args[i] == "--clock" && !GoodClock(args[i + 1])) Fail("the runner took a bad clock", args);
    if (args[i] == "--clock" || args[i] == "--script" || args[i] == "--trace" ||
        args[i] == "--seed" || args[i] == "--fail-link" || args[i] == "--monkey" ||
        args[i] == "--events" || args[i] == "--picture") {
      ++i;
    } else if (args[i] == "--where") {
      i += 2;
    }
  }
  if (!std::equal(rest.begin(), rest.end(), args.begin() + static_cast<std::ptrdiff_t>(start))) {
    Fail("the runner handed on other than the tail of its arguments", args);
  }
  const bool separated = start > 0 && args[start - 1] == "--";
  if (!rest.empty() && rest[0].rfind("--", 0) == 0 && !separated) {
    Fail("the runner handed on an option", args);
  }
  for (std::size_t i = 0; !separated && i < rest.size() && rest[i] != "--"; ++i) {
    if (IsRunnerOption(rest[i])) Fail("the runner handed on one of its own options", args);
  }
  if (options->whereScreen && !rest.empty()) Fail("--where took words after its line", args);
  if (options->wherePicture && !options->whereScreen) Fail("--picture taken without --where", args);
  // Options taken whole, with nothing for the program: "--" and any words after it are handed on.
  if (rest.empty() && !HasWord(args, "--") && !options->whereScreen) {
    Words more = args;
    more.push_back("--");
    more.insert(more.end(), args.begin(), args.end());
    const auto ended = ParseRunnerOptions(more);
    if (!ended || ended->programArgs != args) Fail("the runner kept words after \"--\"", args);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Words args = WordsOf(data, size);
  CheckWindow(args);
  CheckRunner(args);

  return 0;
}
