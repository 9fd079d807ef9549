// The optimal search against a plain exhaustive one, its trees against their totals, and the
// lab's refusals of what it cannot search or play.
#include "tools/lab/optimal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "tools/lab/lab.h"
#include "tools/lab/strategy_tree.h"

namespace {

// Every guess tried at every set of secrets still possible, each set worked out once: the least
// total within `depth` guesses and the guess that reaches it, a secret still possible before any
// other code and then the lowest, with nothing of the search's bounds, symmetries or tables. A
// set of up to 64 codes is a bit mask.
class Exhaustive {
 public:
  // Fills `classes_` once, so that `Solve` splits a set with a bitwise and instead of scoring
  // again. The bit of secret s is `1 << s`, which needs at most 64 codes, and the (holes + 1)
  // squared slots give a place to each pair of black and white counts from 0 to `holes`.
  Exhaustive(int holes, int colours)
      : holes_(holes), count_(static_cast<int>(CodeCount(holes, colours))) {
    classes_.assign(count_, std::vector<std::uint64_t>((holes + 1) * (holes + 1)));
    for (int g = 0; g < count_; ++g) {
      for (int s = 0; s < count_; ++s) {
        const Answer answer =
            ScoreGuess(CodeOfIndex(g, holes, colours), CodeOfIndex(s, holes, colours), holes);
        classes_[g][AnswerNumber(answer.blacks, answer.whites, holes)] |= std::uint64_t{1} << s;
      }
    }
  }

  // Far above a real total. A guess that leaves the set whole is rejected, so sets shrink by at
  // least one code a step and 64 codes cost at most 64 + 63 + ... + 1 = 2080. One real total added
  // to it still fits an int.
  static constexpr int Impossible = 1 << 20;

  // The default value means that no strategy exists: `guess` stays -1, and `outside` starts true
  // so that a guess within the set wins a tie.
  struct Best {
    int total = Impossible;
    int guess = -1;
    bool outside = true;
  };

  // Adds up the guesses over all the secrets in the set, not the depth of the tree. With 2 holes
  // and 2 colours, guessing 1,1 costs 4 for itself, 3 for the pair 1,2 and 2,1 left by the answer
  // 1,0, and 1 for 2,2 alone: 8 in all.
  Best Solve(std::uint64_t secrets, int depth) {
    if (secrets == 0) return Best{0, -1, true};
    if (depth == 0) return Best{};
    // The depth is part of the key because a set that can be solved within three guesses may be
    // impossible within two, and a tighter limit may change the best guess.
    if (const auto found = known_.find({secrets, depth}); found != known_.end()) {
      return found->second;
    }
    const int win = AnswerNumber(holes_, 0, holes_);
    Best best;
    for (int guess = 0; guess < count_; ++guess) {
      // The winning class of a guess holds just the guess itself, so an empty overlap means that
      // the code can no longer be the secret.
      const bool outside = (secrets & classes_[guess][win]) == 0;
      // This guess is counted once for every secret in the set, the one it finds included. The
      // recursive totals then add only the guesses after it.
      int total = std::popcount(secrets);
      for (int answer = 0; answer < static_cast<int>(classes_[guess].size()); ++answer) {
        const std::uint64_t members = secrets & classes_[guess][answer];
        if (answer == win || members == 0) continue;
        // A guess that leaves the set whole tells nothing.
        total = members == secrets ? Impossible : total + Solve(members, depth - 1).total;
        // Once one answer has no solution the guess is lost. Stopping here also keeps a second
        // `Impossible` from being added.
        if (total >= Impossible) break;
      }
      // Guesses run upwards, so on equal totals the lowest stays, unless it lies outside the set
      // and a later one lies within. An impossible guess never gets in: its total reaches
      // `Impossible` exactly only when it leaves the set whole, and then it is outside.
      if (total < best.total || (total == best.total && best.outside && !outside)) {
        best = Best{total, guess, outside};
      }
    }
    known_[{secrets, depth}] = best;
    return best;
  }

  // The tree of the guesses that win, for comparison with the search's.
  void Build(std::uint64_t secrets, int depth, StrategyTree& tree, int node) {
    // The set must be solvable within `depth`, since a guess of -1 would index `classes_` out of
    // range. `node` must already be in the tree. The depth falls by one a level as in `Solve`, so
    // the guesses are the ones behind its total.
    const int guess = Solve(secrets, depth).guess;
    tree.nodes[node].guess = guess;
    const int win = AnswerNumber(holes_, 0, holes_);
    for (int answer = 0; answer < static_cast<int>(classes_[guess].size()); ++answer) {
      const std::uint64_t members = secrets & classes_[guess][answer];
      if (answer == win || members == 0) continue;
      // The child's index is taken before it is appended. Nodes are reached by index throughout
      // because `emplace_back` may move them all, which would leave a reference to the parent
      // dangling.
      const int next = static_cast<int>(tree.nodes.size());
      tree.nodes.emplace_back();
      tree.nodes[node].next.emplace_back(answer, next);
      Build(members, depth - 1, tree, next);
    }
  }

  std::uint64_t All() const {
    // Shifting a 64-bit value by 64 is undefined, and 2x8, 3x4 and 6x2 have exactly 64 codes. With
    // 4 codes the second branch gives 16 - 1 = 15, the four lowest bits.
    return count_ == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count_) - 1;
  }

 private:
  int holes_;
  int count_;
  // For each guess and answer number, the codes that give that answer.
  std::vector<std::vector<std::uint64_t>> classes_;
  // The standard library has no hash for a pair. The depth is added to the multiplied set so that
  // one set at different depths gets different values; a collision costs only time, because the
  // map still compares whole keys.
  struct KeyHash {
    std::size_t operator()(const std::pair<std::uint64_t, int>& key) const {
      return std::hash<std::uint64_t>()(key.first * 0x9e3779b97f4a7c15ull + key.second);
    }
  };
  std::unordered_map<std::pair<std::uint64_t, int>, Best, KeyHash> known_;
};

// Checks the tree before writing it out, so the trees of the exhaustive search are held to the
// same rules as those under test. The figures come from the tree itself, not from the total that
// the search reports.
std::string Json(const StrategyTree& tree) {
  TreeFigures figures;
  EXPECT_EQ(CheckTree(tree, figures), "");
  return TreeJson(tree, figures);
}

TEST(Optimal, FindsWhatTryingEveryGuessFindsUpTo64Codes) {
  struct Case {
    int holes;
    int colours;
    int worst;
  };
  // Each size of at most 64 codes, and limits on the worst case that bind or that no strategy
  // keeps.
  const std::vector<Case> cases = {{2, 2, 0}, {2, 3, 0}, {2, 4, 0}, {2, 5, 0}, {2, 6, 0},
                                   {2, 8, 0}, {3, 2, 0}, {3, 3, 0}, {3, 4, 0}, {4, 2, 0},
                                   {5, 2, 0}, {6, 2, 0}, {2, 5, 4}, {2, 7, 5}, {3, 3, 3},
                                   {4, 2, 3}, {5, 2, 4}, {6, 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.holes) + "x" + std::to_string(c.colours) + " worst " +
                 std::to_string(c.worst));
    Exhaustive exhaustive(c.holes, c.colours);
    // A worst case of 0 means no limit. 100 guesses never bind here, since each guess removes at
    // least one of at most 64 codes.
    const int depth = c.worst > 0 ? c.worst : 100;
    const Exhaustive::Best best = exhaustive.Solve(exhaustive.All(), depth);
    StrategyTree expected{c.holes, c.colours, {StrategyTree::Node{}}};
    // `expected` starts with an empty root for `Build` to fill. Without a solution there is no
    // guess to follow, and the tree is not looked at below.
    if (best.total < Exhaustive::Impossible) exhaustive.Build(exhaustive.All(), depth, expected, 0);
    for (const bool symmetry : {true, false}) {
      for (const int jobs : {1, 4}) {
        OptimalSettings settings;
        settings.holes = c.holes;
        settings.colours = c.colours;
        settings.worst = c.worst;
        settings.jobs = jobs;
        settings.symmetry = symmetry;
        const OptimalResult result = FindOptimal(settings);
        // Also covers the limits that cannot be kept: both searches must agree that there is no
        // strategy, and then no total or tree is left to compare.
        ASSERT_EQ(result.found, best.total < Exhaustive::Impossible);
        if (!result.found) continue;
        EXPECT_EQ(result.total, best.total) << "symmetry " << symmetry << " jobs " << jobs;
        // The same tree: the same one of the best guesses at every node.
        EXPECT_EQ(Json(result.tree), Json(expected)) << "symmetry " << symmetry;
      }
    }
  }
}

TEST(Optimal, GivesTheSameTreeWithAndWithoutSymmetryAndForEveryNumberOfThreads) {
  struct Case {
    int holes;
    int colours;
    int worst;
  };
  // These sizes have 125, 81 and 216 codes, too many for the 64-bit masks of `Exhaustive`, so the
  // runs are compared with one another instead.
  for (const Case& c : {Case{3, 5, 0}, Case{4, 3, 0}, Case{3, 6, 5}}) {
    SCOPED_TRACE(std::to_string(c.holes) + "x" + std::to_string(c.colours));
    std::string first;
    for (const auto& [symmetry, jobs] : {std::pair{true, 1}, {true, 3}, {true, 8}, {false, 1}}) {
      OptimalSettings settings;
      settings.holes = c.holes;
      settings.colours = c.colours;
      settings.worst = c.worst;
      settings.jobs = jobs;
      settings.symmetry = symmetry;
      const OptimalResult result = FindOptimal(settings);
      ASSERT_TRUE(result.found);
      const std::string json = Json(result.tree);
      // The first run, with symmetry and one thread, sets the text that the later ones must repeat
      // byte for byte.
      if (first.empty()) first = json;
      EXPECT_EQ(json, first) << "symmetry " << symmetry << " jobs " << jobs;
    }
  }
}

struct LabRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the lab inside the test process with its output caught in strings. The arguments start at
// the command, without a program name.
LabRun Lab(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = LabMain(args, out, err);
  return LabRun{status, out.str(), err.str()};
}

// A folder of its own for the files of a test, removed at the end.
class Scratch {
 public:
  Scratch() {
    // `mkdtemp` overwrites the X's in place, so it needs a writable string that it can change.
    std::string pattern = (std::filesystem::temp_directory_path() / "optimal-test-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
  }
  ~Scratch() { std::filesystem::remove_all(folder_); }
  std::string operator/(const std::string& name) const { return (folder_ / name).string(); }

 private:
  std::filesystem::path folder_;
};

// The stream is a temporary, closed at the end of its statement, so the file is complete when the
// path is returned. Returning the path lets a call stand inside a list of arguments.
std::string Write(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
  return path;
}

std::string Read(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LabOptimal, PrintsTheProvenTotalAndWritesATreeThatReplaysToIt) {
  const Scratch scratch;
  const std::string tree = scratch / "3x5.json";
  LabRun run = Lab({"optimal", "--holes", "3", "--colours", "5", "--jobs", "2", "--tree", tree});
  ASSERT_EQ(run.status, LabOk) << run.err;
  std::istringstream lines(run.out);
  std::vector<std::string> line(12);
  for (std::string& l : line) std::getline(lines, l);
  EXPECT_EQ(line[0], "3 holes, 5 colours, every one of the 125 secrets");
  EXPECT_EQ(line[1].rfind("searched below ", 0), 0u) << line[1];
  const std::string least = line[2];
  ASSERT_EQ(least.rfind("least total ", 0), 0u) << least;
  // "least total " is 12 characters long, so this takes the digits up to the next space: "least
  // total 5625 guesses" would give 5625.
  const std::string total = least.substr(12, least.find(' ', 12) - 12);
  EXPECT_NE(least.find(" / 125"), std::string::npos) << least;
  EXPECT_NE(least.find(", first guess "), std::string::npos) << least;
  EXPECT_NE(run.out.find("\nsearched "), std::string::npos);
  EXPECT_NE(run.out.find(" sets of secrets in "), std::string::npos);

  // Every secret played through the file makes the same total, and the same histogram.
  run = Lab({"compare", "--holes", "3", "--colours", "5", "--all", "--strategies", "tree:" + tree,
             "--seed", "1"});
  ASSERT_EQ(run.status, LabOk) << run.err;
  EXPECT_NE(run.out.find("strategy tree:" + tree + ": average "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" tries (" + total + " / 125)"), std::string::npos) << run.out;
  const LabRun optimal = Lab({"optimal", "--holes", "3", "--colours", "5"});
  // `at` cuts out the line from its label to the line's end. A label absent from both outputs
  // gives two empty strings, which count as equal.
  for (const std::string histogram : {"  2 tries: ", "  3 tries: ", "  4 tries: "}) {
    const auto at = [&](const std::string& text) {
      const std::size_t from = text.find(histogram);
      return from == std::string::npos ? std::string()
                                       : text.substr(from, text.find('\n', from) - from);
    };
    EXPECT_EQ(at(run.out), at(optimal.out));
  }

  // trace plays one game through it, from the tree's first guess.
  run = Lab({"trace", "--strategy", "tree:" + tree, "--holes", "3", "--colours", "5", "--secret",
             "5,4,3"});
  ASSERT_EQ(run.status, LabOk) << run.err;
  // The trace begins with its first guess and the `least` line ends with one. Codes are written
  // without spaces, so the first word of one must be the last word of the other.
  EXPECT_EQ(run.out.substr(0, run.out.find(' ')), least.substr(least.rfind(' ') + 1));
  EXPECT_NE(run.out.find("5,4,3 3 0\ntries "), std::string::npos) << run.out;
}

TEST(LabOptimal, MatchesThePublishedOptimaAtFourHolesAndSixColours) {
#ifdef VK_SANITIZED_TESTS
  GTEST_SKIP() << "a minute under the sanitizers: the release build's tests check these figures";
#endif
  LabRun run = Lab({"optimal", "--holes", "4", "--colours", "6"});
  ASSERT_EQ(run.status, LabOk) << run.err;
  EXPECT_NE(run.out.find("least total 5625 guesses, proven; average 4.340 tries (5625 / 1296 = "
                         "625 / 144), worst 6, first guess 1,1,2,3\n"),
            std::string::npos)
      << run.out;
  // Keeping every secret within 5 guesses costs one guess more in total than the unlimited
  // optimum, whose worst case is 6.
  run = Lab({"optimal", "--holes", "4", "--colours", "6", "--worst", "5"});
  ASSERT_EQ(run.status, LabOk) << run.err;
  EXPECT_NE(run.out.find("least total 5626 guesses, proven;"), std::string::npos) << run.out;
}

TEST(LabOptimal, RefusesWhatItCannotSearchOrPlayWithOneLine) {
  const Scratch scratch;
  const std::string good = scratch / "good.json";
  ASSERT_EQ(Lab({"optimal", "--holes", "2", "--colours", "3", "--tree", good}).status, LabOk);
  const std::string json = Read(good);
  // Changes only the first occurrence in the valid 2x3 tree, so each damaged file has a single
  // fault to be reported.
  const auto edited = [&](const std::string& from, const std::string& to) {
    std::string text = json;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  const std::string small = scratch / "2x2.json";
  ASSERT_EQ(Lab({"optimal", "--holes", "2", "--colours", "2", "--tree", small}).status, LabOk);
  const std::string big = scratch / "big.json";
  // Stretches an empty file to one byte past the limit without composing that much text.
  std::filesystem::resize_file(Write(big, ""), MaxTreeBytes + 1);
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const auto play = [](const std::string& path) {
    return std::vector<std::string>{"compare", "--holes",      "2",           "--colours", "3",
                                    "--all",   "--strategies", "tree:" + path};
  };
  // The damaged files are written while this list is built, before any command runs. Two guesses
  // cannot cover 27 secrets: 3 holes allow 9 answers, so the first guess finds one secret and the
  // second at most one for each of the 8 others. Ten holes with ten colours pass both range checks
  // but make 10^10 codes.
  const std::vector<Case> cases = {
      {{"optimal", "--holes", "1", "--colours", "6"}, "--holes must be from 2 to 10"},
      {{"optimal", "--holes", "4", "--colours", "11"}, "--colours must be from 2 to 10"},
      {{"optimal", "--holes", "10", "--colours", "10"}, "at most 19683 codes"},
      {{"optimal", "--holes", "4", "--colours", "6", "--worst", "0"}, "--worst must be from 1"},
      {{"optimal", "--holes", "3", "--colours", "3", "--worst", "2"},
       "no strategy finds every one of the 27 secrets within 2 guesses"},
      {{"optimal", "--holes", "3", "--colours", "3", "--tree", scratch / "no/such/folder/t.json"},
       "cannot be written"},
      {{"optimal", "--holes", "2", "--colours", "2", "--tree", scratch / ""}, "Is a directory"},
      {play(scratch / "missing.json"), "No such file or directory"},
      {play(big), "longer than"},
      {play(Write(scratch / "text.json", "holes 2")), "not JSON: a value was expected at line 1"},
      {play(Write(scratch / "cut.json", json.substr(0, json.size() / 2))), "not JSON"},
      {play(Write(scratch / "list.json", "[1, 2]")), "not a strategy tree"},
      {play(small), "a strategy for 2 holes and 2 colours, not 2 and 3"},
      {play(Write(scratch / "guess.json", edited("\"guess\": \"", "\"guess\": \"7"))),
       "at the first guess: the guess "},
      {play(
           Write(scratch / "answer.json", edited("\"answers\": {", "\"answers\": {\"2,0\": {}, "))),
       "\"2,0\" is not an answer other than the code found"},
      {play(Write(scratch / "total.json", edited("\"total\": ", "\"total\": 1"))),
       "it says \"total\""},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += arg + ' ';
    SCOPED_TRACE(line);
    const LabRun run = Lab(c.args);
    // Every refusal has the same shape: the bad-input status, nothing on the normal output, and
    // one line of error that starts with the program's name and holds the expected words.
    EXPECT_EQ(run.status, LabBadInput);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("vorlen-kesh-lab: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

TEST(LabOptimal, TellsWhereATreeGoesWrong) {
  // 2 holes, 2 colours: 1,1 against 1,2 and 2,1 answers 1,0, against 2,2 0,0.
  const std::string head = R"({"holes": 2, "colours": 2, "tree": )";
  struct Case {
    std::string tree;
    std::string says;
  };
  // In the first tree 2,1 has no guess either, but 2,2 is the secret to be named. In the second
  // only 2,2 is left after 0,0, so guessing it must win. In the fourth, 1,1 cannot earn a white,
  // as a secret with one 1 already gives it a black.
  const std::vector<Case> cases = {
      {R"({"guess": "1,1", "answers": {"1,0": {"guess": "1,2"}}})",
       "the secret 2,2 is never found: after 1,1=0,0 no guess follows"},
      {R"({"guess": "1,1", "answers": {"1,0": {"guess": "1,2", "answers": {"0,2": {"guess": "2,1"}}}, "0,0": {"guess": "2,2", "answers": {"0,0": {"guess": "1,1"}}}}})",
       "after 1,1=0,0: the answer 0,0 to 2,2 cannot occur"},
      {R"({"guess": "1,1", "answers": {"1,0": {"guess": "1,2", "answers": {"0,2": {"guess": "2,1"}}}, "0,0": {"guess": "2,3"}}})",
       "after 1,1=0,0: the guess \"2,3\" is not a code of 2 colours from 1 to 2"},
      {R"({"guess": "1,1", "answers": {"0,1": {"guess": "1,2"}}})",
       "at the first guess: the answer 0,1 to 1,1 cannot occur"},
      {R"({"guess": "1,1", "answers": {"1,0": {"guess": "1,2"}, "1,0": {"guess": "2,1"}}})",
       "the answer 1,0 is given twice"},
      {R"({"guess": "1,1", "next": {}})", "a node has only \"guess\" and \"answers\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tree);
    StrategyTree tree;
    TreeFigures figures;
    // `head` leaves its outer brace open, and the added one closes it.
    const std::string problem = ParseTreeJson(head + c.tree + "}", tree, figures);
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    EXPECT_EQ(problem.rfind("not a valid strategy: ", 0), 0u) << problem;
  }
}

TEST(LabOptimal, LeavesAnExistingFileAsItWasUnlessTheWholeTreeIsWritten) {
  const Scratch scratch;
  const std::string path = Write(scratch / "kept.json", "what was there\n");
  const LabRun run =
      Lab({"optimal", "--holes", "3", "--colours", "3", "--worst", "2", "--tree", path});
  EXPECT_EQ(run.status, LabBadInput);
  EXPECT_EQ(Read(path), "what was there\n");
  // Only the old file may be in the folder, so the failed run left no partial or temporary file. A
  // default-made iterator marks the end of the listing.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch / ""),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_EQ(Lab({"optimal", "--holes", "3", "--colours", "3", "--tree", path}).status, LabOk);
  // The same path is replaced once a search succeeds; 3 colours in 3 holes make the 27 secrets.
  EXPECT_EQ(Read(path).rfind("{\"holes\": 3, \"colours\": 3, \"secrets\": 27, \"total\": ", 0), 0u);
  EXPECT_NE(WriteFileWhole(scratch / "no/such/t.json", "x").find(" not written: "),
            std::string::npos);
}

}  // namespace
