// The lab tool's commands: trace one game, propose a consistent code, compare the strategies.
#include "lab.h"

#include <charconv>
#include <chrono>
#include <map>
#include <new>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string_view>

#include "engine/average.h"
#include "engine/code.h"
#include "engine/strategy1.h"
#include "engine/strategy2.h"
#include "platform/quoted.h"
#include "platform/random.h"

namespace {

constexpr std::string_view Usage =
    "usage: vorlen-kesh-lab COMMAND [OPTIONS]\n"
    "\n"
    "  trace --strategy 1|2 --holes H --colours C --secret S [--first G] [--order O] [--seed N]\n"
    "      plays one game and prints each guess with its blacks and whites, then the tries\n"
    "  consistent --holes H --colours C --order O [--guess G=B,W ...]\n"
    "      prints the code strategy 2 would propose next (exit status 3 when none is possible)\n"
    "  compare --holes H --colours C --games N [--strategies 1,2|1|2] [--seed N] [--csv]\n"
    "      plays N random secrets with the silent strategies and sums up their tries and times\n"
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
      if (values_.contains(name) && name != repeatable) throw BadInput(name + " is given twice");
      values_[name].push_back(args[++i]);
    }
  }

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
  std::map<std::string, std::vector<std::string>, std::less<>> values_;
  std::set<std::string, std::less<>> flags_;
};

std::optional<std::int64_t> ParseInteger(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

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

ColourOrder ParseOrder(std::string_view text, int colours) {
  const std::vector<std::int64_t> values = ParseList(text, "--order");
  std::set<std::int64_t> seen(values.begin(), values.end());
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
  logged.answer = Answer{static_cast<std::int8_t>(pins[0]), static_cast<std::int8_t>(pins[1])};
  return logged;
}

std::string FormatCode(const Code& code, int holes, char separator) {
  std::string text;
  for (int i = 1; i <= holes; ++i) {
    if (i > 1) text += separator;
    text += std::to_string(code[i]);
  }
  return text;
}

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

void RequireStrategy1Size(Size size) {
  if (!Strategy1Allows(size.holes, size.colours)) {
    throw BadInput("strategy 1 plays only sizes with at most " + std::to_string(MaxStrategy1Codes) +
                   " codes; " + std::to_string(size.holes) + " holes with " +
                   std::to_string(size.colours) + " colours have " +
                   std::to_string(CodeCount(size.holes, size.colours)));
  }
}

// Seeds the generator once, from --seed or else from the clock; returns the seed.
std::uint64_t SeedFrom(const Options& options) {
  const std::optional<std::string> text = options.Get("--seed");
  const std::uint64_t seed =
      text
          ? ParseSeed(*text)
          : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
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
    out_ << FormatCode(guess, holes_, ',') << ' ' << int{answer.blacks} << ' ' << int{answer.whites}
         << '\n';
  }

 private:
  std::ostream& out_;
  int holes_;
};

int Trace(const std::vector<std::string>& args, std::ostream& out) {
  const Options options(
      args, "trace",
      {"--strategy", "--holes", "--colours", "--secret", "--first", "--order", "--seed"}, {});
  const int strategy = ParseNumber(options.Required("--strategy", "trace"), "--strategy", 1, 2);
  const Size size = ParseSize(options, "trace");
  if (strategy == 1) RequireStrategy1Size(size);
  const Code secret =
      ParseCode(options.Required("--secret", "trace"), "--secret", size.holes, size.colours);
  std::optional<Code> first;
  if (const auto text = options.Get("--first")) {
    first = ParseCode(*text, "--first", size.holes, size.colours);
  }
  std::optional<ColourOrder> order;
  if (const auto text = options.Get("--order")) {
    if (strategy == 1) throw BadInput("--order is strategy 2's colour order; strategy 1 has none");
    order = ParseOrder(*text, size.colours);
  }
  SeedFrom(options);

  TracePrinter printer(out, size.holes);
  int tries = 0;
  if (strategy == 1) {
    if (!first) first = MakeSecret(size.holes, size.colours, RandomBelow);
    tries = PlayStrategy1(size.holes, size.colours, secret, *first, &printer);
  } else {
    if (!order) order = MakeColourOrder(size.colours, RandomBelow);
    if (!first) first = AllOnes(size.holes);
    const std::optional<int> played =
        PlayStrategy2(size.holes, size.colours, secret, *first, *order, &printer);
    if (!played) throw std::logic_error("strategy 2 found no code that agrees with its answers");
    tries = *played;
  }
  out << "tries " << tries << '\n';
  return LabOk;
}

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
    table.At(attempt) = logged.guess;
    log.At(attempt) = logged.answer;
  }
  if (!FindConsistentCode(attempt + 1, order, table, log, size.holes, size.colours)) {
    out << "There is not a possible code !!\n";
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

  void Print(std::ostream& out, int strategy) const {
    out << "strategy " << strategy << ':';
    if (games == 0) {
      out << " no games\n";
      return;
    }
    const int best = histogram.begin()->first;
    const int worst = histogram.rbegin()->first;
    out << " average " << FormatAverage(tries, games, 0) << " tries, best " << best << ", worst "
        << worst << ", " << FormatAverage(nanoseconds, games * 1000, 0) << " us per game\n";
    for (int t = best; t <= worst; ++t) {
      const auto found = histogram.find(t);
      out << "  " << t << (t == 1 ? " try: " : " tries: ")
          << (found == histogram.end() ? 0 : found->second) << '\n';
    }
  }
};

template <class Play>
int Timed(Play play, std::int64_t& nanoseconds) {
  const auto start = std::chrono::steady_clock::now();
  const int tries = play();
  nanoseconds =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
          .count();
  return tries;
}

int Compare(const std::vector<std::string>& args, std::ostream& out) {
  const Options options(args, "compare",
                        {"--holes", "--colours", "--games", "--strategies", "--seed"}, {"--csv"});
  const Size size = ParseSize(options, "compare");
  const int games = ParseNumber(options.Required("--games", "compare"), "--games", 0, 1000000000);
  bool play1 = true;
  bool play2 = true;
  if (const auto text = options.Get("--strategies")) {
    const std::vector<std::int64_t> chosen = ParseList(*text, "--strategies");
    const std::set<std::int64_t> distinct(chosen.begin(), chosen.end());
    if (distinct.size() != chosen.size() || *distinct.begin() < 1 || *distinct.rbegin() > 2) {
      throw BadInput("--strategies must be 1,2 or 1 or 2, not " + SingleQuoted(*text));
    }
    play1 = distinct.contains(1);
    play2 = distinct.contains(2);
  }
  if (play1) RequireStrategy1Size(size);
  const std::uint64_t seed = SeedFrom(options);
  const bool csv = options.Flag("--csv");

  if (csv) out << "game,secret,first1,order2,tries1,tries2,us1,us2\n";
  Tally tally1;
  Tally tally2;
  for (int game = 1; game <= games; ++game) {
    // The draws come in the order of the game's comparison: the secret, strategy 1's first
    // guess, strategy 2's colour order.
    const Code secret = MakeSecret(size.holes, size.colours, RandomBelow);
    std::string fields1[3];
    std::string fields2[3];
    if (play1) {
      const Code first = MakeSecret(size.holes, size.colours, RandomBelow);
      std::int64_t ns = 0;
      const int tries =
          Timed([&] { return PlayStrategy1(size.holes, size.colours, secret, first); }, ns);
      tally1.Add(tries, ns);
      fields1[0] = FormatCode(first, size.holes, '-');
      fields1[1] = std::to_string(tries);
      fields1[2] = FormatAverage(ns, 1000, 0);
    }
    if (play2) {
      const ColourOrder order = MakeColourOrder(size.colours, RandomBelow);
      std::int64_t ns = 0;
      const int tries = Timed(
          [&] {
            const std::optional<int> played =
                PlayStrategy2(size.holes, size.colours, secret, AllOnes(size.holes), order);
            if (!played)
              throw std::logic_error("strategy 2 found no code that agrees with its answers");
            return *played;
          },
          ns);
      tally2.Add(tries, ns);
      fields2[0] = FormatOrder(order, size.colours, '-');
      fields2[1] = std::to_string(tries);
      fields2[2] = FormatAverage(ns, 1000, 0);
    }
    // Output that can no longer be written ends the series; the program's end tells.
    if (!out) return LabOk;
    if (csv) {
      out << game << ',' << FormatCode(secret, size.holes, '-') << ',' << fields1[0] << ','
          << fields2[0] << ',' << fields1[1] << ',' << fields2[1] << ',' << fields1[2] << ','
          << fields2[2] << '\n';
    }
  }
  if (!csv) {
    out << size.holes << " holes, " << size.colours << " colours, " << games
        << (games == 1 ? " game" : " games") << ", seed " << seed << '\n';
    if (play1) tally1.Print(out, 1);
    if (play2) tally2.Print(out, 2);
  }
  return LabOk;
}

}  // namespace

int LabMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    if (args.empty())
      throw BadInput("a command is needed: trace, consistent or compare (see --help)");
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
    if (command == "compare") return Compare(args, out);
    throw BadInput("unknown command " + SingleQuoted(command) + " (trace, consistent or compare)");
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
