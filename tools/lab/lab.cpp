// The lab tool's commands: trace one game, propose a consistent code, compare the strategies.
#include "lab.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <numeric>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "engine/average.h"
#include "engine/code.h"
#include "engine/strategy1.h"
#include "engine/strategy2.h"
#include "optimal.h"
#include "platform/quoted.h"
#include "platform/random.h"
#include "plot.h"
#include "progress.h"
#include "reference_strategies.h"
#include "strategy_tree.h"
#include "whole_file.h"
#include "workers.h"

namespace {

// Runs one lab command from its argument list and turns the outcome into an exit status. LabMain
// picks the command; its function checks the options, reporting bad input as a thrown BadInput,
// and then plays or searches. Trace and Consistent run once on the calling thread's data, while
// Compare spreads games over Workers and Optimal searches for the least total, starting from the
// best reference strategy. Random starts come from one generator, seeded by SeedFrom before the
// first draw, so draws must stay in a fixed order. With LabShares several processes split the work
// and join their results through Exchange, which they must reach in the same sequence.
constexpr std::string_view Usage =
    "usage: vorlen-kesh-lab COMMAND [OPTIONS]\n"
    "\n"
    "  trace --strategy 1|2|minimax|parts|entropy|tree:FILE --holes H --colours C --secret S\n"
    "        [--first G] [--order O] [--guesses all|possible] [--seed N]\n"
    "      plays one game and prints each guess with its blacks and whites, then the tries\n"
    "  consistent --holes H --colours C --order O [--guess G=B,W ...]\n"
    "      prints the code strategy 2 would propose next (exit status 3 when none is possible)\n"
    "  compare --holes H --colours C --games N|--all [--strategies S,...] [--seed N] [--jobs N]\n"
    "        [--guesses all|possible] [--csv] [--plot FILE.svg|FILE.png]\n"
    "      plays N random secrets, or every secret once, with the silent strategies and sums up\n"
    "      their tries and times; S is 1, 2, minimax, parts, entropy or tree:FILE (default 1,2);\n"
    "      the games are shared among N threads (default: one for each core), with the same\n"
    "      results; --plot draws the tries of each strategy into a picture\n"
    "  optimal --holes H --colours C [--worst N] [--jobs N] [--tree FILE] [--no-symmetry]\n"
    "      finds the least total of guesses over every secret, and proves it, with no game\n"
    "      longer than --worst; --tree writes the strategy as JSON, which tree:FILE plays;\n"
    "      --no-symmetry tries every guess, to check the search's shortcut\n"
    "\n"
    "The reference strategies (minimax, parts, entropy) choose each guess among every code\n"
    "(--guesses all, the default up to 32768 codes) or among the codes still possible only\n"
    "(--guesses possible, the only choice above).\n"
    "\n"
    "Codes and orders are colour numbers separated by commas, such as 1,2,3,4.\n"
    "--help prints this help, --version the version.\n";

// Bad input: one line for the user, exit status 2.
struct BadInput : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The user's text in single quotes, cut short when long.
std::string SingleQuoted(std::string_view text) {
  return QuotedExcerpt(text, '\'');
}

// The options of one command: "--name value" pairs, "--name" alone for flags.
class Options {
 public:
  // Sorts the arguments after the command name, args[0], into flags and values. The value of an
  // option is whatever argument follows it, even one that starts with dashes: "--holes --colours"
  // stores "--colours" as the holes, which the number parser then refuses.
  Options(const std::vector<std::string>& args, std::string_view command,
          const std::set<std::string, std::less<>>& valued,
          const std::set<std::string, std::less<>>& flags, std::string_view repeatable = {}) {
    for (std::size_t i = 1; i < args.size(); ++i) {
      const std::string& name = args[i];
      if (flags.contains(name)) {
        if (!flags_.insert(name).second) throw BadInput(name + " is given twice");
        continue;
      }
      if (!valued.contains(name)) {
        throw BadInput("unknown option " + SingleQuoted(name) + " for " + std::string(command));
      }
      if (i + 1 >= args.size()) throw BadInput(name + " needs a value");
      // Only the option named by `repeatable` may collect several values; for the others this
      // check keeps the list at one entry, which is what lets Get return the front one.
      if (values_.contains(name) && name != repeatable) throw BadInput(name + " is given twice");
      // The increment takes the value and also moves the loop past it, so that it is not read as
      // an option name.
      values_[name].push_back(args[++i]);
    }
  }

  // Gives the first value, or nothing when the option was not on the command line. For an option
  // that may repeat, use All, which keeps the values in the order they were typed.
  std::optional<std::string> Get(const std::string& name) const {
    const auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    return found->second.front();
  }

  std::string Required(const std::string& name, std::string_view command) const {
    std::optional<std::string> value = Get(name);
    if (!value) throw BadInput(std::string(command) + " needs " + name);
    return *value;
  }

  std::vector<std::string> All(const std::string& name) const {
    const auto found = values_.find(name);
    return found == values_.end() ? std::vector<std::string>{} : found->second;
  }

  bool Flag(const std::string& name) const { return flags_.contains(name); }

 private:
  // The values by option name; a name is present only once it has received a value, so an entry's
  // list is never empty and front() in Get is valid.
  std::map<std::string, std::vector<std::string>, std::less<>> values_;
  std::set<std::string, std::less<>> flags_;
};

// Accepts the text only when from_chars consumes all of it. "4x", " 4", "+4" and empty text give
// nothing, and so does a number beyond 64 bits, which callers therefore report as not being a
// whole number.
std::optional<std::int64_t> ParseInteger(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Checks the range in 64 bits before narrowing, so a huge number cannot wrap into the range. The
// bounds themselves must fit an int for the last cast to keep the value.
int ParseNumber(std::string_view text, std::string_view what, std::int64_t low, std::int64_t high) {
  const std::optional<std::int64_t> value = ParseInteger(text);
  if (!value)
    throw BadInput(std::string(what) + " must be a whole number, not " + SingleQuoted(text));
  if (*value < low || *value > high) {
    throw BadInput(std::string(what) + " must be from " + std::to_string(low) + " to " +
                   std::to_string(high) + ", not " + SingleQuoted(text));
  }
  return static_cast<int>(*value);
}

// Separate from ParseNumber because a seed may use all 64 unsigned bits, more than an int64_t
// holds. from_chars refuses a minus sign for an unsigned value, so "-1" is bad input rather than
// the largest seed.
std::uint64_t ParseSeed(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
    throw BadInput("--seed must be a whole number from 0 to 18446744073709551615, not " +
                   SingleQuoted(text));
  }
  return value;
}

// Numbers separated by commas.
std::vector<std::int64_t> ParseList(std::string_view text, std::string_view what) {
  std::vector<std::int64_t> values;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // After the last comma `comma` is npos, and the large count that results makes substr take the
    // rest of the text. An empty item, as in "1,,2" or "1,2,", fails in ParseInteger, so a
    // returned list holds at least one number.
    const std::string_view item = text.substr(start, comma - start);
    const std::optional<std::int64_t> value = ParseInteger(item);
    if (!value) {
      throw BadInput(std::string(what) + " must be numbers separated by commas, not " +
                     SingleQuoted(text));
    }
    values.push_back(*value);
    if (comma == std::string_view::npos) return values;
    start = comma + 1;
  }
}

// Reads a code of exactly `holes` colours into positions 1 to holes; position 0 is not used.
// Colours are compared with the range as 64-bit numbers before they are narrowed to a byte, so 257
// is refused and does not become 1.
Code ParseCode(std::string_view text, std::string_view what, int holes, int colours) {
  const std::vector<std::int64_t> values = ParseList(text, what);
  if (static_cast<int>(values.size()) != holes) {
    throw BadInput(std::string(what) + " needs " + std::to_string(holes) +
                   " colours, one for each hole, not " + std::to_string(values.size()));
  }
  Code code;
  for (int i = 1; i <= holes; ++i) {
    const std::int64_t colour = values[i - 1];
    if (colour < 1 || colour > colours) {
      throw BadInput(std::string(what) + ": colour " + std::to_string(colour) + " is outside 1.." +
                     std::to_string(colours));
    }
    code[i] = static_cast<std::int8_t>(colour);
  }
  return code;
}

// Reads a permutation of the colours into positions 1 to colours, with the same index shift as
// ParseCode.
ColourOrder ParseOrder(std::string_view text, int colours) {
  const std::vector<std::int64_t> values = ParseList(text, "--order");
  std::set<std::int64_t> seen(values.begin(), values.end());
  // As many numbers as colours, all different, the least 1 and the greatest `colours`, can only be
  // every colour once. With 4 colours, 1,2,2,4 fails on its 3 different numbers and 1,2,3,5 on its
  // greatest. ParseList never returns an empty list, so begin() and rbegin() are valid.
  const bool permutation = static_cast<int>(values.size()) == colours &&
                           static_cast<int>(seen.size()) == colours && *seen.begin() == 1 &&
                           *seen.rbegin() == colours;
  if (!permutation) {
    throw BadInput("--order must hold every colour 1.." + std::to_string(colours) +
                   " exactly once, not " + SingleQuoted(text));
  }
  ColourOrder order;
  for (int i = 1; i <= colours; ++i) order[i] = static_cast<std::int8_t>(values[i - 1]);
  return order;
}

struct LoggedGuess {
  Code guess;
  Answer answer;
};

// Splits at the first equals sign: 1,1,2,2=1,0 becomes the code 1,1,2,2 with 1 black and 0 whites.
// A second equals sign falls into the answer, where ParseList refuses it.
LoggedGuess ParseGuess(std::string_view text, int holes, int colours) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    throw BadInput("--guess must be written G=B,W (such as 1,1,2,2=1,0), not " +
                   SingleQuoted(text));
  }
  LoggedGuess logged;
  logged.guess = ParseCode(text.substr(0, equals), "--guess", holes, colours);
  const std::vector<std::int64_t> pins =
      ParseList(text.substr(equals + 1), "the answer of --guess");
  if (pins.size() != 2) {
    throw BadInput("the answer of --guess is blacks,whites, not " +
                   SingleQuoted(text.substr(equals + 1)));
  }
  // Each is checked against the holes before the two are added: a huge one must not wrap.
  if (pins[0] < 0 || pins[1] < 0 || pins[0] > holes || pins[1] > holes ||
      pins[0] + pins[1] > holes) {
    throw BadInput("--guess " + SingleQuoted(text) + ": blacks and whites must be at least 0 and " +
                   "together at most the " + std::to_string(holes) + " holes");
  }
  // The casts to a byte keep the values because the check above has bounded both by the number of
  // holes.
  logged.answer = Answer{static_cast<std::int8_t>(pins[0]), static_cast<std::int8_t>(pins[1])};
  return logged;
}

// Joins positions 1 to holes with the separator. The output for people uses commas; the CSV lines
// use dashes, since a comma there would split the field.
std::string FormatCode(const Code& code, int holes, char separator) {
  std::string text;
  for (int i = 1; i <= holes; ++i) {
    if (i > 1) text += separator;
    text += std::to_string(code[i]);
  }
  return text;
}

// Copies the order into a Code so that FormatCode serves both. This needs a Code to have room for
// index `colours`, not only for the number of holes.
std::string FormatOrder(const ColourOrder& order, int colours, char separator) {
  Code asCode;
  for (int i = 1; i <= colours; ++i) asCode[i] = order[i];
  return FormatCode(asCode, colours, separator);
}

struct Size {
  int holes;
  int colours;
};

Size ParseSize(const Options& options, std::string_view command) {
  return Size{
      ParseNumber(options.Required("--holes", command), "--holes", MinHoles, MaxHoles),
      ParseNumber(options.Required("--colours", command), "--colours", MinColours, MaxColours)};
}

// Must be called before a strategy 1 game is played: Trace and Compare do so while they check
// options, so an oversized game ends as bad input.
void RequireStrategy1Size(Size size) {
  if (!Strategy1Allows(size.holes, size.colours)) {
    throw BadInput("strategy 1 plays only sizes with at most " + std::to_string(MaxStrategy1Codes) +
                   " codes; " + std::to_string(size.holes) + " holes with " +
                   std::to_string(size.colours) + " colours have " +
                   std::to_string(CodeCount(size.holes, size.colours)));
  }
}

// The strategies that trace and compare play, in the order compare reports them: the game's
// two, then the reference strategies.
constexpr int StrategyKinds = 6;
// The position in this list is the `kind` used throughout: 0 and 1 are the game's strategies, 2 to
// 4 the reference strategies, 5 a tree. Loops over the reference strategies run from
// FirstReference to just below TreeKind, and StrategyColours and the CSV columns follow the same
// order, so a new entry must be fitted into all of these.
constexpr std::string_view StrategyNames[StrategyKinds] = {"1",     "2",       "minimax",
                                                           "parts", "entropy", "tree"};
constexpr int FirstReference = 2;
// A strategy tree read from a file: tree:FILE.
constexpr int TreeKind = 5;
constexpr std::string_view TreePrefix = "tree:";

// Meant for the reference kinds 2 to 4, whose names are also the names of split rules. The callers
// have already established the kind, so the outcome of the name lookup is not examined here.
SplitRule RuleOf(int strategy) {
  SplitRule rule = SplitRule::Minimax;
  SplitRuleNamed(StrategyNames[strategy], rule);
  return rule;
}

// Returns the kind and fills treeFile only for tree:FILE. The loop stops before TreeKind, so a
// bare "tree" is refused, and so is "tree:" with no name after it.
int ParseStrategy(std::string_view text, std::string& treeFile) {
  if (text.starts_with(TreePrefix) && text.size() > TreePrefix.size()) {
    treeFile = std::string(text.substr(TreePrefix.size()));
    return TreeKind;
  }
  for (int kind = 0; kind < TreeKind; ++kind) {
    if (text == StrategyNames[kind]) return kind;
  }
  throw BadInput("--strategy must be 1, 2, minimax, parts, entropy or tree:FILE, not " +
                 SingleQuoted(text));
}

// The tree of a tree:FILE strategy, for the size played.
std::unique_ptr<StrategyTree> LoadTree(const std::string& path, int holes, int colours) {
  auto tree = std::make_unique<StrategyTree>();
  TreeFigures figures;
  // ReadTreeFile reports a failure as text, empty when there was none. The figures it fills in are
  // not needed for playing and are dropped.
  if (std::string problem = ReadTreeFile(path, *tree, figures); !problem.empty()) {
    throw BadInput("tree " + problem);
  }
  // The tree is followed by the answers of one size, so a tree made for another number of holes or
  // colours must not reach PlayTree.
  if (tree->holes != holes || tree->colours != colours) {
    throw BadInput("tree " + SingleQuoted(path) + ": a strategy for " +
                   std::to_string(tree->holes) + " holes and " + std::to_string(tree->colours) +
                   " colours, not " + std::to_string(holes) + " and " + std::to_string(colours));
  }
  return tree;
}

// Names separated by commas, each at most once.
std::array<bool, StrategyKinds> ParseStrategies(std::string_view text, std::string& treeFile) {
  std::array<bool, StrategyKinds> chosen{};
  std::size_t start = 0;
  for (;;) {
    // A tree's file name may hold commas: tree: takes the rest.
    const bool tree = text.substr(start).starts_with(TreePrefix);
    const std::size_t comma = tree ? std::string_view::npos : text.find(',', start);
    const std::string_view item = text.substr(start, comma - start);
    int found = -1;
    for (int kind = 0; kind < TreeKind; ++kind) {
      // For "1,entropy,tree:a,b.json" the items are 1, entropy and then everything from "tree:"
      // on, which gives the file name a,b.json. That is why a tree must come last.
      if (item == StrategyNames[kind]) found = kind;
    }
    if (tree && item.size() > TreePrefix.size()) {
      found = TreeKind;
      treeFile = std::string(item.substr(TreePrefix.size()));
    }
    // Catches an unknown or empty name, "tree:" without a file, and a strategy named for the
    // second time. The first operand must be tested first, as -1 is no valid index.
    if (found < 0 || chosen[found]) {
      throw BadInput(
          "--strategies must be some of 1, 2, minimax, parts, entropy and tree:FILE (last), each "
          "once, separated by commas, not " +
          SingleQuoted(text));
    }
    chosen[found] = true;
    if (comma == std::string_view::npos) return chosen;
    start = comma + 1;
  }
}

// How the reference strategies choose their guesses: --guesses, or by default every code where
// the size allows it.
GuessChoice GuessesFrom(const Options& options, Size size, bool reference) {
  // Without the option the default is returned even when no reference strategy is played; the
  // value is then unused. Giving the option in that case is an error, because it would have no
  // effect.
  const std::optional<std::string> text = options.Get("--guesses");
  if (!text) return DefaultGuessChoice(size.holes, size.colours);
  if (!reference) {
    throw BadInput(
        "--guesses is how the reference strategies (minimax, parts, entropy) choose; "
        "none of them is played");
  }
  GuessChoice choice = GuessChoice::All;
  if (!GuessChoiceNamed(*text, choice)) {
    throw BadInput("--guesses must be all or possible, not " + SingleQuoted(*text));
  }
  const std::int64_t codes = CodeCount(size.holes, size.colours);
  // The check is on the explicit choice only: a default above the limit is left to
  // DefaultGuessChoice. The message names the alternative that does play such a size.
  if (choice == GuessChoice::All && codes > MaxEveryGuessCodes) {
    throw BadInput("--guesses all chooses among every code only up to " +
                   std::to_string(MaxEveryGuessCodes) + " codes; " + std::to_string(size.holes) +
                   " holes with " + std::to_string(size.colours) + " colours have " +
                   std::to_string(codes) + ": --guesses possible plays them");
  }
  return choice;
}

// The name goes into the message, so that in a comparison of several strategies the user learns
// which one does not fit the size.
void RequireReferenceSize(Size size, std::string_view name) {
  if (CodeCount(size.holes, size.colours) > MaxReferenceCodes) {
    throw BadInput(std::string(name) + " plays only sizes with at most " +
                   std::to_string(MaxReferenceCodes) + " codes; " + std::to_string(size.holes) +
                   " holes with " + std::to_string(size.colours) + " colours have " +
                   std::to_string(CodeCount(size.holes, size.colours)));
  }
}

// Threads for compare: at most this many, by default one for each core.
constexpr int MaxJobs = 256;

// hardware_concurrency may return 0 when the count is not known; one thread is used then. The
// default is capped at MaxJobs just as a typed number is.
int JobsFrom(const Options& options) {
  if (const auto text = options.Get("--jobs")) return ParseNumber(*text, "--jobs", 1, MaxJobs);
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(cores, MaxJobs));
}

// The threads that can run at once: the cores this process may run on.
int CoresToRunOn() {
  cpu_set_t cores;
  // The affinity mask respects a restriction to certain cores, which hardware_concurrency may not.
  // The call can fail, for example when the kernel's mask is larger than cpu_set_t, and the
  // general count then serves.
  if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0) {
    return CPU_COUNT(&cores);
  }
  const unsigned all = std::thread::hardware_concurrency();
  return all == 0 ? 1 : static_cast<int>(all);
}

// Seeds the generator once, from --seed or else from the clock; returns the seed.
std::uint64_t SeedFrom(const Options& options) {
  const std::optional<std::string> text = options.Get("--seed");
  const std::uint64_t seed =
      text
          ? ParseSeed(*text)
          : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  // Must run before anything is drawn through RandomBelow. The seed is returned so that Compare
  // can print it in its heading, which lets a run seeded from the clock be repeated.
  SeedRandom(seed);
  return seed;
}

Code AllOnes(int holes) {
  Code code;
  for (int i = 1; i <= holes; ++i) code[i] = 1;
  return code;
}

// Prints every turn of a traced game.
class TracePrinter : public StrategyHooks {
 public:
  TracePrinter(std::ostream& out, int holes) : out_(out), holes_(holes) {}

  void Turn(int, const Code& guess, Answer answer) override {
    // The braces turn the counts into int: they are int8_t, which a stream would print as
    // characters, not as digits.
    out_ << FormatCode(guess, holes_, ',') << ' ' << int{answer.blacks} << ' ' << int{answer.whites}
         << '\n';
  }

 private:
  std::ostream& out_;
  int holes_;
};

// Checks the options before it plays, so that a mistake costs no game. Random draws fill in only
// what the user left out: strategy 1's first guess or strategy 2's colour order. With those given,
// the seed has no influence on them.
int Trace(const std::vector<std::string>& args, std::ostream& out) {
  const Options options(args, "trace",
                        {"--strategy", "--holes", "--colours", "--secret", "--first", "--order",
                         "--guesses", "--seed"},
                        {});
  std::string treeFile;
  const int kind = ParseStrategy(options.Required("--strategy", "trace"), treeFile);
  // The number the user knows, one more than the kind: kind 0 is strategy 1. Only 1 and 2 are
  // meaningful here; the other strategies are told apart by kind.
  const int strategy = kind + 1;
  const Size size = ParseSize(options, "trace");
  if (strategy == 1) RequireStrategy1Size(size);
  const bool reference = kind >= FirstReference && kind != TreeKind;
  if (reference) RequireReferenceSize(size, StrategyNames[kind]);
  const GuessChoice guesses = GuessesFrom(options, size, reference);
  const std::unique_ptr<StrategyTree> tree =
      kind == TreeKind ? LoadTree(treeFile, size.holes, size.colours) : nullptr;
  const Code secret =
      ParseCode(options.Required("--secret", "trace"), "--secret", size.holes, size.colours);
  std::optional<Code> first;
  if (const auto text = options.Get("--first")) {
    first = ParseCode(*text, "--first", size.holes, size.colours);
  }
  std::optional<ColourOrder> order;
  if (const auto text = options.Get("--order")) {
    if (strategy != 2) {
      throw BadInput("--order is strategy 2's colour order; " +
                     (strategy == 1      ? std::string("strategy 1")
                      : kind == TreeKind ? std::string("a tree")
                                         : std::string(StrategyNames[kind])) +
                     " has none");
    }
    order = ParseOrder(*text, size.colours);
  }
  SeedFrom(options);

  TracePrinter printer(out, size.holes);
  int tries = 0;
  if (kind == TreeKind) {
    if (first) throw BadInput("--first: a tree starts with its own first guess");
    tries = PlayTree(*tree, secret, &printer);
  } else if (strategy == 1) {
    if (!first) first = MakeSecret(size.holes, size.colours, RandomBelow);
    tries = PlayStrategy1(size.holes, size.colours, secret, *first, &printer);
  } else if (kind >= FirstReference) {
    // Trace has no --jobs option, so JobsFrom always gives its default here. A null first guess
    // leaves the choice to the player.
    ReferencePlayer player(RuleOf(kind), size.holes, size.colours, guesses, JobsFrom(options));
    tries = player.Play(secret, first ? &*first : nullptr, &printer);
  } else {
    if (!order) order = MakeColourOrder(size.colours, RandomBelow);
    // Strategy 2 opens with colour 1 in every hole unless told otherwise, as it does in a
    // comparison.
    if (!first) first = AllOnes(size.holes);
    tries = PlayStrategy2(size.holes, size.colours, secret, *first, *order, &printer);
  }
  out << "tries " << tries << '\n';
  return LabOk;
}

// Replays the given guesses into a table and a log, in the order typed, and asks the engine's
// search for the next code. "--guess" is the one repeatable option; with none given the search
// starts from an empty history.
int Consistent(const std::vector<std::string>& args, std::ostream& out) {
  const Options options(args, "consistent", {"--holes", "--colours", "--order", "--guess"}, {},
                        "--guess");
  const Size size = ParseSize(options, "consistent");
  const ColourOrder order = ParseOrder(options.Required("--order", "consistent"), size.colours);
  GuessTable table;
  AnswerLog log;
  int attempt = 0;
  for (const std::string& text : options.All("--guess")) {
    const LoggedGuess logged = ParseGuess(text, size.holes, size.colours);
    ++attempt;
    // Guess and answer of one turn share the same index, counted from 1; the search relies on the
    // two tables being in step.
    table.At(attempt) = logged.guess;
    log.At(attempt) = logged.answer;
  }
  // The search is asked for the turn after the last logged one and leaves its proposal in the
  // table at that turn. After two guesses that is entry 3, with no guesses entry 1.
  if (!FindConsistentCode(attempt + 1, order, table, log, size.holes, size.colours)) {
    out << "There is not a possible code !!\n";
    // A separate status, so that a script can tell contradictory answers from a mistyped command.
    return LabNoPossibleCode;
  }
  out << FormatCode(table[attempt + 1], size.holes, ',') << '\n';
  return LabOk;
}

// What one strategy did over the games of a comparison.
struct Tally {
  std::int64_t games = 0;
  std::int64_t tries = 0;
  std::int64_t nanoseconds = 0;
  std::map<int, std::int64_t> histogram;

  void Add(int gameTries, std::int64_t gameNanoseconds) {
    ++games;
    tries += gameTries;
    nanoseconds += gameNanoseconds;
    ++histogram[gameTries];
  }

  // Adding up sums and counts gives the same tally in whatever order the parts are merged, so the
  // split of games among threads or processes does not show in the tries.
  void Merge(const Tally& other) {
    games += other.games;
    tries += other.tries;
    nanoseconds += other.nanoseconds;
    for (const auto& [gameTries, count] : other.histogram) histogram[gameTries] += count;
  }

  // With `exact`, the games were every secret once, and the line says the sum of the tries too.
  void Print(std::ostream& out, std::string_view strategy, bool exact) const {
    out << "strategy " << strategy << ':';
    if (games == 0) {
      out << " no games\n";
      return;
    }
    // The map is sorted by number of tries, so its first key is the best game and its last the
    // worst. Both exist because a tally without games has returned already.
    const int best = histogram.begin()->first;
    const int worst = histogram.rbegin()->first;
    out << " average " << FormatAverage(tries, games, 0) << " tries";
    if (exact) out << " (" << tries << " / " << games << ')';
    // Dividing nanoseconds by games * 1000 gives microseconds per game: 6000000 ns over 3 games is
    // 6000000 / 3000 = 2000 us.
    out << ", best " << best << ", worst " << worst << ", "
        << FormatAverage(nanoseconds, games * 1000, 0) << " us per game\n";
    // Walks every number from best to worst, not just the map's keys, so that a length no game had
    // is printed as 0. It looks up with find, since operator[] would insert and cannot be used in
    // a const method.
    for (int t = best; t <= worst; ++t) {
      const auto found = histogram.find(t);
      out << "  " << t << (t == 1 ? " try: " : " tries: ")
          << (found == histogram.end() ? 0 : found->second) << '\n';
    }
  }
};

template <class Play>
int Timed(Play play, std::int64_t& nanoseconds) {
  // The steady clock never goes backwards, so a change of the system's time during a game cannot
  // give a negative or inflated duration.
  const auto start = std::chrono::steady_clock::now();
  const int tries = play();
  nanoseconds =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
          .count();
  return tries;
}

// The code of a number in the natural order: 0 is 1, ..., 1, and position 1 turns slowest.
Code NthCode(std::int64_t number, int holes, int colours) {
  Code code;
  for (int i = holes; i >= 1; --i) {
    // Takes the digits of the number in base `colours`, last hole first. For 4 holes and 6
    // colours, number 8 gives 8 % 6 + 1 = 3, then 1 % 6 + 1 = 2, then ones: 1,1,2,3. Numbers from
    // 0 to one less than the count of codes give each code once.
    code[i] = static_cast<std::int8_t>(number % colours + 1);
    number /= colours;
  }
  return code;
}

// What a game of a comparison starts from: drawn in the order of the game's own comparison,
// the secret, strategy 1's first guess, strategy 2's colour order, before it is played, so that
// the game is the same whichever thread plays it and whenever.
struct GameStart {
  Code secret;
  Code first;
  ColourOrder order;
};

// The players of a comparison, each strategy's game from a start.
class Players {
 public:
  Players(const std::array<bool, StrategyKinds>& chosen, Size size, GuessChoice guesses, int jobs,
          const std::string& treeFile)
      : chosen_(chosen), size_(size) {
    // The tree and the reference players are built here, before the workers start, and shared by
    // them afterwards. A tree that cannot be read or has the wrong size ends the command before
    // any game.
    if (chosen[TreeKind]) tree_ = LoadTree(treeFile, size.holes, size.colours);
    for (int kind = FirstReference; kind < TreeKind; ++kind) {
      if (!chosen[kind]) continue;
      reference_[kind] =
          std::make_unique<ReferencePlayer>(RuleOf(kind), size.holes, size.colours, guesses, jobs);
      // The first guess, the costliest choice, is made once with every thread.
      reference_[kind]->FirstGuess();
    }
  }

  bool Chosen(int kind) const { return chosen_[kind]; }

  // True as soon as one chosen player is limited to the codes still possible; Compare then adds a
  // line to its heading. Entries of strategies that were not chosen are null and are skipped.
  bool ChooseFromPossibleOnly() const {
    for (int kind = FirstReference; kind < TreeKind; ++kind) {
      if (reference_[kind] && reference_[kind]->ChoosesFromPossibleOnly()) return true;
    }
    return false;
  }

  // Called by several workers at once on the same object, so it must not change anything shared.
  // The kind must be a chosen one: for others the player or tree pointer is null.
  int Play(int kind, const GameStart& start) const {
    if (kind == 0) return PlayStrategy1(size_.holes, size_.colours, start.secret, start.first);
    if (kind == 1) {
      return PlayStrategy2(size_.holes, size_.colours, start.secret, AllOnes(size_.holes),
                           start.order);
    }
    if (kind == TreeKind) return PlayTree(*tree_, start.secret);
    return reference_[kind]->Play(start.secret);
  }

 private:
  std::array<bool, StrategyKinds> chosen_;
  Size size_;
  std::array<std::unique_ptr<ReferencePlayer>, StrategyKinds> reference_;
  std::unique_ptr<StrategyTree> tree_;
};

// The colours of the strategies in a plot: those of the game's palette for blue, green, red,
// magenta, brown and cyan.
constexpr PlotColour StrategyColours[StrategyKinds] = {{0, 0, 170},   {0, 170, 0},  {170, 0, 0},
                                                       {170, 0, 170}, {170, 85, 0}, {0, 170, 170}};

// Draws the start of the next game from the program's generator.
GameStart DrawStart(const Players& players, Size size, const std::optional<Code>& secret) {
  GameStart start;
  // The order of these draws is part of what a seed means: secret, first guess, colour order. A
  // draw that is not needed is not made, so the same seed gives other secrets when strategy 1 or 2
  // is added or left out. With --all the secret is supplied and uses no random number.
  start.secret = secret ? *secret : MakeSecret(size.holes, size.colours, RandomBelow);
  if (players.Chosen(0)) start.first = MakeSecret(size.holes, size.colours, RandomBelow);
  if (players.Chosen(1)) start.order = MakeColourOrder(size.colours, RandomBelow);
  return start;
}

// "3.5 minutes", "2.1 hours": a rough length of time.
std::string AboutTime(double seconds) {
  const auto rounded = [](double value, std::string_view unit) {
    // Rounds to tenths and cuts the last two decimals of FormatAverage's text. For 210 seconds the
    // value is 3.5 minutes: 3.5 * 10 + 0.5 is 35.5, cut to 35, and 35 / 10 prints as 3.5.
    const std::string text = FormatAverage(static_cast<std::int64_t>(value * 10 + 0.5), 10, 0);
    return text.substr(0, text.size() - 2) + ' ' + std::string(unit);
  };
  // Each unit is kept until about two of the next are reached, so 100 seconds are not shown as 1.7
  // minutes. Days run on to 3.2e8 seconds, roughly ten years.
  if (seconds < 120) return rounded(seconds, "seconds");
  if (seconds < 7200) return rounded(seconds / 60, "minutes");
  if (seconds < 172800) return rounded(seconds / 3600, "hours");
  if (seconds < 3.2e8) return rounded(seconds / 86400, "days");
  return rounded(seconds / 3.15e7, "years");
}

// Every secret once is refused when it would take longer than this.
constexpr double MaxAllSeconds = 600;
// Up to this many secrets --all plays without an estimate.
constexpr std::int64_t AllWithoutEstimate = 100000;

// Refuses --all when an estimate from a few games played here says it would take too long.
void RefuseLongAll(const Players& players, Size size, std::int64_t games, int jobs) {
  if (games <= AllWithoutEstimate) return;
  // A generator of its own, seeded with the number of games: the estimate uses no numbers of the
  // program's generator, so the games that follow are the same with or without it.
  RandomGenerator sample(games);
  const RandomDraw draw = [&](int n) { return sample.Below(n); };
  const auto start = std::chrono::steady_clock::now();
  int played = 0;
  double seconds = 0;
  // Plays at most 32 games and stops after half a second. As `seconds` starts at 0, at least one
  // game is played and the division by `played` below is valid.
  while (played < 32 && seconds < 0.5) {
    GameStart game;
    game.secret = MakeSecret(size.holes, size.colours, draw);
    game.first = MakeSecret(size.holes, size.colours, draw);
    game.order = MakeColourOrder(size.colours, draw);
    for (int kind = 0; kind < StrategyKinds; ++kind) {
      if (players.Chosen(kind)) players.Play(kind, game);
    }
    ++played;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // Threads beyond the cores wait for one another.
  const int cores = CoresToRunOn();
  const int running = std::min(jobs, cores);
  // Assumes that the threads share the games evenly. If 32 games take 0.1 seconds, a million take
  // 3125 seconds on one thread: about 391 with 8 running, which is allowed, and 781 with 4, which
  // is refused.
  const double estimate = seconds / played * static_cast<double>(games) / running;
  if (estimate > MaxAllSeconds) {
    const auto count = [](int n, std::string_view one, std::string_view many) {
      return std::to_string(n) + ' ' + std::string(n == 1 ? one : many);
    };
    throw BadInput("--all would play " + std::to_string(games) + " games, about " +
                   AboutTime(estimate) + " with " + count(running, "thread", "threads") + " (" +
                   (running < jobs ? "--jobs " + std::to_string(jobs) + ", but " +
                                         count(cores, "core", "cores") + " to run on; "
                                   : std::string()) +
                   "estimated from " + std::to_string(played) + " games); it plays at most about " +
                   AboutTime(MaxAllSeconds) + ": use --games for a sample");
  }
}

// One game's line of --csv.
std::string CsvLine(std::int64_t game, const GameStart& start, const Players& players, Size size,
                    const std::array<int, StrategyKinds>& tries,
                    const std::array<std::int64_t, StrategyKinds>& ns) {
  // Tries and microseconds by kind, left empty for strategies not played.
  std::string fields[StrategyKinds][2];
  for (int kind = 0; kind < StrategyKinds; ++kind) {
    if (!players.Chosen(kind)) continue;
    fields[kind][0] = std::to_string(tries[kind]);
    fields[kind][1] = FormatAverage(ns[kind], 1000, 0);
  }
  // The columns must match the heading that Compare writes. Those of strategies 1 and 2 are always
  // there, empty when not played, while the pairs of the later kinds appear only when chosen.
  std::string line = std::to_string(game) + ',' + FormatCode(start.secret, size.holes, '-') + ',' +
                     (players.Chosen(0) ? FormatCode(start.first, size.holes, '-') : "") + ',' +
                     (players.Chosen(1) ? FormatOrder(start.order, size.colours, '-') : "") + ',' +
                     fields[0][0] + ',' + fields[1][0] + ',' + fields[0][1] + ',' + fields[1][1];
  for (int kind = FirstReference; kind < StrategyKinds; ++kind) {
    if (players.Chosen(kind)) line += ',' + fields[kind][0] + ',' + fields[kind][1];
  }
  return line + '\n';
}

// A tally as text, for the processes that share a comparison.
std::string TallyText(const Tally& tally) {
  // Writes games, tries and nanoseconds, then tries:count pairs. One game of 4 tries and two of 5,
  // taking 6000 ns in all, become "3 14 6000 4:1 5:2". There is no line break in it, since Compare
  // sends one tally per line.
  std::string text = std::to_string(tally.games) + ' ' + std::to_string(tally.tries) + ' ' +
                     std::to_string(tally.nanoseconds);
  for (const auto& [tries, count] : tally.histogram) {
    text += ' ' + std::to_string(tries) + ':' + std::to_string(count);
  }
  return text;
}

Tally TallyOfText(const std::string& text) {
  std::istringstream in(text);
  Tally tally;
  in >> tally.games >> tally.tries >> tally.nanoseconds;
  // Reads pairs until the text ends, so a tally without games, "0 0 0", comes back with an empty
  // histogram.
  for (std::string item; in >> item;) {
    const std::size_t colon = item.find(':');
    tally.histogram[std::stoi(item.substr(0, colon))] = std::stoll(item.substr(colon + 1));
  }
  return tally;
}

// Checks the options, plays the games in batches over the workers, merges the tallies and reports
// them as text, CSV lines or a picture. The games are independent of the number of threads because
// their starts are drawn on this thread, in order, before they are played.
int Compare(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool errIsTerminal, LabShares* shares) {
  const Options options(args, "compare",
                        {"--holes", "--colours", "--games", "--strategies", "--seed", "--jobs",
                         "--guesses", "--plot"},
                        {"--csv", "--all"});
  const Size size = ParseSize(options, "compare");
  const bool all = options.Flag("--all");
  std::int64_t games = 0;
  if (all) {
    if (options.Get("--games")) throw BadInput("--all plays every secret once: no --games with it");
    games = CodeCount(size.holes, size.colours);
  } else {
    games = ParseNumber(options.Required("--games", "compare"), "--games", 0, 1000000000);
  }
  // Strategies 1 and 2 unless --strategies names others, which replaces this choice and does not
  // add to it.
  std::array<bool, StrategyKinds> chosen = {true, true, false, false, false, false};
  std::string treeFile;
  if (const auto text = options.Get("--strategies")) chosen = ParseStrategies(*text, treeFile);
  if (chosen[0]) RequireStrategy1Size(size);
  bool reference = false;
  for (int kind = FirstReference; kind < TreeKind; ++kind) {
    if (chosen[kind]) RequireReferenceSize(size, StrategyNames[kind]);
    reference = reference || chosen[kind];
  }
  const GuessChoice guesses = GuessesFrom(options, size, reference);
  const int jobs = JobsFrom(options);
  const std::uint64_t seed = SeedFrom(options);
  const bool csv = options.Flag("--csv");
  // The picture's file is made before the games, so that one that cannot be written is told at
  // once; it is put in place only when complete.
  std::optional<WholeFile> plot;
  const std::optional<std::string> plotPath = options.Get("--plot");
  std::optional<PlotFormat> plotFormat;
  if (plotPath) {
    plotFormat = PlotFormatOf(*plotPath);
    if (!plotFormat) {
      throw BadInput("--plot needs a file name ending in .svg or .png, not " +
                     SingleQuoted(*plotPath));
    }
    plot.emplace(*plotPath);
    if (!plot->Problem().empty()) {
      throw BadInput("cannot write the plot " + SingleQuoted(*plotPath) + ": " + plot->Problem());
    }
  }

  const Players players(chosen, size, guesses, jobs, treeFile);
  // The processes that share the games play each a run of them, in the order of the games; the
  // estimate of the first decides for all, so that they agree.
  const int processes = shares ? shares->Shares() : 1;
  // Consecutive shares meet without gap or overlap, because one's end is computed like the next
  // one's start. Ten games over three processes give 0 to 3, 3 to 6 and 6 to 10, the end not
  // included.
  const std::int64_t mineFrom = shares ? games * shares->Share() / processes : 0;
  const std::int64_t mineTo = shares ? games * (shares->Share() + 1) / processes : games;
  if (all) {
    std::string refusal;
    try {
      RefuseLongAll(players, size, games, jobs * processes);
    } catch (const BadInput& error) {
      refusal = error.what();
    }
    // The refusal was caught and not left to propagate so that this process still takes part in
    // the exchange. Every process then follows the first one's answer, an empty text meaning that
    // the games go ahead.
    if (shares) refusal = shares->Exchange(refusal)[0];
    if (!refusal.empty()) throw BadInput(refusal);
  }
  // With shares this process's lines wait until every process has played its games.
  std::ostringstream mine;
  std::ostream& lines = shares ? mine : out;

  if (csv) {
    out << "game,secret,first1,order2,tries1,tries2,us1,us2";
    for (int kind = FirstReference; kind < StrategyKinds; ++kind) {
      if (chosen[kind]) {
        out << ",tries_" << StrategyNames[kind] << ",us_" << StrategyNames[kind];
      }
    }
    out << '\n';
  }
  // No more threads than games.
  Workers workers(static_cast<int>(std::min<std::int64_t>(jobs, std::max<std::int64_t>(games, 1))));
  // Each worker keeps its own tallies; they are summed at the end.
  std::vector<std::array<Tally, StrategyKinds>> tallies(workers.Jobs());
  Progress progress(err, errIsTerminal, games);
  // The games go in batches: this thread draws a batch's starts in the order of the games while
  // the workers play the batch before, then joins them, and writes the lines of a batch, in
  // order, while the workers play the next. A batch grows while it takes less than BatchTime.
  struct Batch {
    std::int64_t first = 0;
    std::vector<GameStart> starts;
    std::vector<std::string> lines;
  };
  constexpr auto BatchTime = std::chrono::milliseconds(50);
  std::size_t batchSize = 64;
  std::int64_t drawn = 0;
  // Fills a batch with the next starts. Once all games are drawn the count is 0 and the batch ends
  // up empty, which is what stops the loop. This thread alone draws, so the generator needs no
  // lock and its sequence does not depend on timing.
  const auto draw = [&](Batch& batch) {
    const auto count = static_cast<std::size_t>(std::min<std::int64_t>(batchSize, games - drawn));
    batch.first = drawn;
    batch.starts.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::int64_t game = drawn + static_cast<std::int64_t>(i);
      batch.starts[i] = DrawStart(
          players, size,
          all ? std::optional<Code>(NthCode(game, size.holes, size.colours)) : std::nullopt);
    }
    batch.lines.assign(csv ? count : 0, std::string());
    drawn += static_cast<std::int64_t>(count);
  };
  // Writes a played batch's lines; false when the output can no longer be written.
  const auto write = [&](const Batch& batch) {
    for (const std::string& line : batch.lines) lines << line;
    progress.Update(batch.first + static_cast<std::int64_t>(batch.starts.size()));
    return static_cast<bool>(lines);
  };
  Batch batches[2];
  draw(batches[0]);
  bool unwritten = false;
  // The two batches swap roles each round. First, batch 0 is played while batch 1 is drawn; then
  // batch 1 is played while batch 0 is written and drawn anew. Writing has to come before drawing,
  // because drawing overwrites the lines.
  for (int now = 0; !batches[now].starts.empty(); now = 1 - now) {
    Batch& batch = batches[now];
    Batch& other = batches[1 - now];
    const std::function<void(std::size_t, int)> play = [&](std::size_t i, int worker) {
      const std::int64_t game = batch.first + static_cast<std::int64_t>(i);
      // A process draws the games of the others too, to keep the generator's sequence the same as
      // in a single process, but does not play them. Their lines stay empty and add nothing to the
      // output.
      if (game < mineFrom || game >= mineTo) return;
      std::array<int, StrategyKinds> tries{};
      std::array<std::int64_t, StrategyKinds> ns{};
      for (int kind = 0; kind < StrategyKinds; ++kind) {
        if (!chosen[kind]) continue;
        tries[kind] = Timed([&] { return players.Play(kind, batch.starts[i]); }, ns[kind]);
        // Needs no lock: a worker touches only its own row of tallies, and each game has its own
        // element in the batch's lines.
        tallies[worker][kind].Add(tries[kind], ns[kind]);
      }
      if (csv) {
        batch.lines[i] = CsvLine(batch.first + static_cast<std::int64_t>(i) + 1, batch.starts[i],
                                 players, size, tries, ns);
      }
    };
    const auto began = std::chrono::steady_clock::now();
    workers.Start(batch.starts.size(), play);
    // Output that can no longer be written ends the series; the program's end tells.
    const bool written = !unwritten || write(other);
    if (written) {
      draw(other);
    } else {
      other.starts.clear();
    }
    // Must come before the return below and before the end of this round: the workers still use
    // `play` and the batch it refers to.
    workers.Finish();
    if (!written) return LabOk;
    // From now on there is a played batch whose lines have not been written, which the next round,
    // or the statement after the loop, writes.
    unwritten = true;
    // Batches double from 64 up to 65536. The new size applies from the next draw; the batch drawn
    // during this round keeps the old one.
    if (std::chrono::steady_clock::now() - began < BatchTime && batchSize < 65536) batchSize *= 2;
  }
  // The loop ended on an empty batch, so the last one played is the other. With 0 games nothing
  // was played and `unwritten` is still false.
  if (unwritten && !write(batches[0].starts.empty() ? batches[1] : batches[0])) return LabOk;
  std::array<Tally, StrategyKinds> total;
  for (const auto& worker : tallies) {
    for (int kind = 0; kind < StrategyKinds; ++kind) total[kind].Merge(worker[kind]);
  }
  if (shares) {
    // Each process's lines, then its tallies, one line each.
    std::string text = mine.str() + '\0';
    for (int kind = 0; kind < StrategyKinds; ++kind) text += TallyText(total[kind]) + '\n';
    // This process's own tallies come back with the exchange, so keeping them here would count its
    // games twice.
    total = {};
    // The parts are taken in the order of the shares, and these are consecutive runs of games, so
    // the CSV lines come out in game order.
    for (const std::string& part : shares->Exchange(text)) {
      const std::size_t end = part.find('\0');
      out << part.substr(0, end);
      std::istringstream parts(part.substr(end + 1));
      for (int kind = 0; kind < StrategyKinds; ++kind) {
        std::string line;
        std::getline(parts, line);
        total[kind].Merge(TallyOfText(line));
      }
    }
  }
  std::vector<std::string> heading = {
      std::to_string(size.holes) + " holes, " + std::to_string(size.colours) + " colours, " +
      (all ? "every one of the " + std::to_string(games) + " secrets once"
           : std::to_string(games) + (games == 1 ? " game" : " games")) +
      ", seed " + std::to_string(seed)};
  if (players.ChooseFromPossibleOnly()) {
    heading.push_back("the reference strategies choose among the codes still possible only" +
                      (options.Get("--guesses")
                           ? std::string()
                           : ", above " + std::to_string(MaxEveryGuessCodes) + " codes"));
  }
  if (!csv) {
    for (const std::string& line : heading) out << line << '\n';
    for (int kind = 0; kind < StrategyKinds; ++kind) {
      if (chosen[kind]) {
        total[kind].Print(out,
                          kind == TreeKind ? std::string(TreePrefix) + treeFile
                                           : std::string(StrategyNames[kind]),
                          all);
      }
    }
  }
  // Of the processes that share a comparison, the first draws the picture.
  if (plot && (!shares || shares->Share() == 0)) {
    std::vector<PlottedStrategy> plotted;
    for (int kind = 0; kind < StrategyKinds; ++kind) {
      if (!chosen[kind]) continue;
      plotted.push_back(PlottedStrategy{kind < FirstReference
                                            ? "strategy " + std::string(StrategyNames[kind])
                                        : kind == TreeKind ? std::string(TreePrefix) + treeFile
                                                           : std::string(StrategyNames[kind]),
                                        StrategyColours[kind], total[kind].histogram});
    }
    const std::string problem = plot->Write(DrawPlot(heading, plotted, *plotFormat));
    if (!problem.empty()) {
      // The results have already been written by now, so the failure is told on the error stream
      // and by the exit status, without throwing.
      err << "vorlen-kesh-lab: cannot write the plot " << SingleQuoted(*plotPath) << ": " << problem
          << '\n';
      return LabInternalError;
    }
  }
  return LabOk;
}

// The best total of the reference strategies over every secret, among those whose games all end
// within `worst` guesses (0: any): where the optimal search starts from. -1 when none does.
struct ReferenceBound {
  std::int64_t total = -1;
  std::string_view name;
};

// Plays every secret with each reference strategy and keeps the least total. Sizes with more codes
// than the reference strategies allow return -1 at once, and the search then has no bound to start
// from.
ReferenceBound BestReference(Size size, int worst, int jobs) {
  ReferenceBound bound;
  if (CodeCount(size.holes, size.colours) > MaxReferenceCodes) return bound;
  const auto codes = CodeCount(size.holes, size.colours);
  for (int kind = FirstReference; kind < TreeKind; ++kind) {
    ReferencePlayer player(RuleOf(kind), size.holes, size.colours,
                           DefaultGuessChoice(size.holes, size.colours), jobs);
    // Made before the workers share the player, so that the costliest choice uses every thread and
    // is not left to the first games.
    player.FirstGuess();
    std::vector<int> tries(static_cast<std::size_t>(codes));
    Workers workers(jobs);
    // A worker writes only the element of the secret it was given, so the vector needs no lock;
    // sums are taken after Run has ended.
    workers.Run(tries.size(), [&](std::size_t secret, int) {
      tries[secret] =
          player.Play(NthCode(static_cast<std::int64_t>(secret), size.holes, size.colours));
    });
    std::int64_t total = 0;
    int most = 0;
    for (const int t : tries) {
      total += t;
      most = std::max(most, t);
    }
    // A strategy with a longer game than allowed proves nothing for a search under --worst,
    // however low its total. Among the rest an equal total keeps the earlier name.
    if (worst > 0 && most > worst) continue;
    if (bound.total < 0 || total < bound.total) bound = ReferenceBound{total, StrategyNames[kind]};
  }
  return bound;
}

// "5625 / 1296 = 625 / 144", or "7 / 3" when it cannot be reduced.
std::string Fraction(std::int64_t sum, std::int64_t count) {
  std::string text = std::to_string(sum) + " / " + std::to_string(count);
  // For 5625 / 1296 the common divisor is 9, which gives 625 / 144. With a divisor of 1 the second
  // form would only repeat the first.
  const std::int64_t common = std::gcd(sum, count);
  if (common > 1)
    text += " = " + std::to_string(sum / common) + " / " + std::to_string(count / common);
  return text;
}

// The progress of a search on the terminal, drawn from whichever thread gets there.
class SearchProgress {
 public:
  SearchProgress(std::ostream& err, bool terminal) : err_(err), terminal_(terminal) {}

  // Called from several threads, so the lock covers both making and drawing the display. It is
  // made on the first call, when the total becomes known; the total of later calls is not used.
  void Update(std::int64_t done, std::int64_t total) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!progress_) {
      // The work of the first guesses is not counted in anything a user would know.
      progress_ = std::make_unique<Progress>(err_, terminal_, total, std::chrono::seconds(1), "");
    }
    progress_->Update(done);
  }

 private:
  std::ostream& err_;
  bool terminal_;
  std::mutex mutex_;
  std::unique_ptr<Progress> progress_;
};

// Bounds the search with a reference strategy, runs it, joins the shares of several processes if
// there are any, and checks the resulting tree before reporting. The tree is the evidence for the
// printed total, so nothing is printed until CheckTree agrees with it.
int Optimal(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool errIsTerminal, LabShares* shares) {
  const Options options(args, "optimal", {"--holes", "--colours", "--worst", "--jobs", "--tree"},
                        {"--no-symmetry"});
  const Size size = ParseSize(options, "optimal");
  const std::int64_t codes = CodeCount(size.holes, size.colours);
  if (codes > MaxOptimalCodes) {
    throw BadInput("optimal searches only sizes with at most " + std::to_string(MaxOptimalCodes) +
                   " codes; " + std::to_string(size.holes) + " holes with " +
                   std::to_string(size.colours) + " colours have " + std::to_string(codes));
  }
  int worst = 0;
  if (const auto text = options.Get("--worst")) worst = ParseNumber(*text, "--worst", 1, 100);
  const int jobs = JobsFrom(options);
  const std::optional<std::string> treePath = options.Get("--tree");
  if (treePath) {
    // A file that could not be written is told before the search, not after it.
    std::string probe = *treePath + ".XXXXXX";
    // Making a temporary file beside the target shows that the directory can be written to,
    // without touching a file already there. mkostemp replaces the X's in place, so the name must
    // be a modifiable string, and unlink needs that changed name.
    const int fd = mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) {
      throw BadInput("--tree " + SingleQuoted(*treePath) +
                     " cannot be written: " + std::strerror(errno));
    }
    close(fd);
    unlink(probe.c_str());
    struct stat there;
    // The temporary file can be made even when the target's name belongs to a directory, so that
    // case is tested separately.
    if (stat(treePath->c_str(), &there) == 0 && S_ISDIR(there.st_mode)) {
      throw BadInput("--tree " + SingleQuoted(*treePath) +
                     " cannot be written: " + std::strerror(EISDIR));
    }
  }
  const auto began = std::chrono::steady_clock::now();
  const ReferenceBound reference = BestReference(size, worst, jobs);
  SearchProgress progress(err, errIsTerminal);
  OptimalSettings settings;
  settings.holes = size.holes;
  settings.colours = size.colours;
  settings.worst = worst;
  settings.jobs = jobs;
  // -1 tells the search that no reference strategy gives a bound.
  settings.upperBound = reference.total;
  settings.symmetry = !options.Flag("--no-symmetry");
  settings.progress = [&](std::int64_t done, std::int64_t total) { progress.Update(done, total); };
  if (shares) {
    settings.share = shares->Share();
    settings.shares = shares->Shares();
  }
  OptimalResult result = FindOptimal(settings);
  TreeFigures figures;
  if (shares) {
    // Each process's best of its first guesses, with its tree; the lowest total wins, then the
    // lowest first guess, as within one process.
    std::string text = std::to_string(result.nodes);
    if (result.found) {
      // Called here for the figures it fills in, which TreeJson needs; the joined tree is checked
      // again below.
      CheckTree(result.tree, figures);
      text += ' ' + std::to_string(result.total) + ' ' +
              std::to_string(result.tree.nodes[0].guess) + '\n' + TreeJson(result.tree, figures);
    }
    // The process's own result is in the text it exchanges, so its total and tree are chosen again
    // from the parts, and its nodes are not counted twice.
    result.found = false;
    result.nodes = 0;
    std::pair<std::int64_t, std::int64_t> best{-1, -1};
    for (const std::string& part : shares->Exchange(text)) {
      std::istringstream in(part);
      std::int64_t nodes = 0;
      std::pair<std::int64_t, std::int64_t> found{-1, -1};
      in >> nodes >> found.first >> found.second;
      result.nodes += nodes;
      // A process that found nothing sends its node count alone, which leaves found.first at -1.
      // Pairs compare by total and then by first guess: 5625 with guess 7 beats 5625 with guess 9
      // but loses to 5624 with guess 30. The result thus does not depend on how the first guesses
      // were shared out.
      if (found.first < 0 || (best.first >= 0 && found >= best)) continue;
      best = found;
      const std::string problem =
          ParseTreeJson(std::string_view(part).substr(part.find('\n') + 1), result.tree, figures);
      if (!problem.empty()) throw std::logic_error("a process's tree: " + problem);
      result.found = true;
      result.total = found.first;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (!result.found) {
    // Only a limit on the length can truly rule out every strategy. If a reference strategy met
    // the limit, or there was none, a solution exists, and finding nothing is an internal error.
    if (worst > 0 && reference.total < 0) {
      throw BadInput("no strategy finds every one of the " + std::to_string(codes) +
                     " secrets within " + std::to_string(worst) +
                     (worst == 1 ? " guess" : " guesses"));
    }
    throw std::logic_error("the search found nothing below the reference strategies' total");
  }
  // Checks the tree against the total by following it, whether it was found here or read from
  // another process. This call also fills the figures for the lines below and for the file.
  if (std::string problem = CheckTree(result.tree, figures);
      !problem.empty() || figures.total != result.total) {
    throw std::logic_error("the search's tree does not play its total: " + problem);
  }
  if (treePath) {
    // Written before the results are printed, so a run that fails to save its tree ends as an
    // error with no result on the output.
    if (std::string problem = WriteFileWhole(*treePath, TreeJson(result.tree, figures));
        !problem.empty()) {
      throw BadInput("--tree " + problem);
    }
  }
  out << size.holes << " holes, " << size.colours << " colours, every one of the " << codes
      << " secrets";
  if (worst > 0) out << ", no game longer than " << worst << (worst == 1 ? " guess" : " guesses");
  out << '\n';
  if (reference.total >= 0) {
    out << "searched below " << reference.total << ", the total of " << reference.name << '\n';
  }
  out << "least total " << result.total << " guesses, proven; average "
      << FormatAverage(result.total, codes, 0) << " tries (" << Fraction(result.total, codes)
      << "), worst " << figures.worst << ", first guess "
      << FormatCode(result.tree.nodes[0].guess >= 0
                        ? CodeOfIndex(result.tree.nodes[0].guess, size.holes, size.colours)
                        : Code{},
                    size.holes, ',')
      << '\n';
  // Starts at the shortest game in the histogram and runs to the worst, printing 0 for lengths in
  // between that do not occur.
  for (int t = figures.histogram.begin()->first; t <= figures.worst; ++t) {
    const auto found = figures.histogram.find(t);
    out << "  " << t << (t == 1 ? " try: " : " tries: ")
        << (found == figures.histogram.end() ? 0 : found->second) << '\n';
  }
  // The time is rounded to whole milliseconds and divided by 1000: 2.3456 seconds become 2346 /
  // 1000.
  out << "searched " << result.nodes << " sets of secrets in "
      << FormatAverage(static_cast<std::int64_t>(seconds * 1000 + 0.5), 1000, 0) << " seconds with "
      << jobs << (jobs == 1 ? " thread" : " threads") << '\n';
  return LabOk;
}

}  // namespace

// The one place where exceptions become messages and exit statuses. BadInput and bad_alloc must be
// caught before std::exception, their common base, or they would be reported as internal errors.
// The messages go to `err`, apart from the results on `out`.
int LabMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool errIsTerminal, LabShares* shares) {
  try {
    if (args.empty())
      throw BadInput("a command is needed: trace, consistent, compare or optimal (see --help)");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
      out << Usage;
      return LabOk;
    }
    if (command == "--version") {
      // The version is the project's, given by the build.
      out << "vorlen-kesh-lab (The Ultimate Vorlen Kesh) " VK_VERSION "\n";
      return LabOk;
    }
    if (command == "trace") return Trace(args, out);
    if (command == "consistent") return Consistent(args, out);
    if (command == "compare") return Compare(args, out, err, errIsTerminal, shares);
    if (command == "optimal") return Optimal(args, out, err, errIsTerminal, shares);
    throw BadInput("unknown command " + SingleQuoted(command) +
                   " (trace, consistent, compare or optimal)");
  } catch (const BadInput& error) {
    err << "vorlen-kesh-lab: " << error.what() << '\n';
    return LabBadInput;
  } catch (const std::bad_alloc&) {
    err << "vorlen-kesh-lab: out of memory\n";
    return LabOutOfMemory;
  } catch (const std::exception& error) {
    err << "vorlen-kesh-lab: internal error: " << error.what() << '\n';
    return LabInternalError;
  }
}
