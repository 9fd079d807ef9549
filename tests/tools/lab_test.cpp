// The lab tool's commands, their output and their refusals.
#include "tools/lab/lab.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <chrono>
#include <sstream>

#include "engine/strategy1.h"
#include "engine/strategy2.h"
#include "platform/random.h"
#include "support/codes.h"
#include "support/failing_allocator.h"
#include "tools/lab/progress.h"

namespace {

// Runs the lab tool's command line inside the test process and checks its status, output and error
// text. Arguments go through Lab into LabMain, and the text that comes back is cut up by Lines and
// Split; WithoutTimes removes the measured times so that two runs can be compared whole. Some
// tests seed the shared generator and repeat the tool's draws in the same order, and others feed
// the fields of a comparison's CSV back into trace, so they depend on the order of draws and of
// columns.
struct LabRun {
  int status;
  std::string out;
  std::string err;
};

// Both streams are strings, so a test sees exactly what went to each. The call stays in this
// process, so global state that a test sets, such as the allocation limit, applies to the tool as
// well.
LabRun Lab(std::vector<std::string> args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = LabMain(args, out, err);
  return LabRun{status, out.str(), err.str()};
}

// The newline that ends a text adds no empty line, so back() is the last line written. An empty
// text gives no lines, and back() must not be called then.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Keeps empty fields, so that the later ones stay at their numbers: "1,1-1-1,,2-1-3" gives four
// fields, the third empty. An empty text gives one empty field.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1) {
    fields.push_back(text.substr(start, at - start));
  }
  fields.push_back(text.substr(start));
  return fields;
}

// The CSV writes codes and colour orders with dashes, since the comma separates its fields, while
// the tool's options take commas: "1-2-3" becomes "1,2,3".
std::string Commas(std::string text) {
  for (char& c : text) c = c == '-' ? ',' : c;
  return text;
}

TEST(LabTrace, PrintsEveryGuessWithItsAnswerAndTheTries) {
  LabRun run = Lab({"trace", "--strategy", "1", "--holes", "4", "--colours", "6", "--secret",
                    "1,2,3,4", "--first", "1,1,2,2"});
  EXPECT_EQ(run.status, LabOk);
  // After each guess come its blacks and whites. For 1,1,2,2 against 1,2,3,4 the first 1 is in
  // place, one black, and one 2 belongs in another hole, one white.
  EXPECT_EQ(run.out,
            "1,1,2,2 1 1\n6,6,2,1 0 2\n5,5,1,2 0 2\n2,1,4,4 1 2\n1,2,4,3 2 2\n1,2,3,4 4 0\n"
            "tries 6\n");
  EXPECT_EQ(run.err, "");

  // --order fixes the colour order that strategy 2 would otherwise draw, so the whole game can be
  // spelled out without a seed.
  run = Lab({"trace", "--strategy", "2", "--holes", "4", "--colours", "6", "--secret", "1,2,3,4",
             "--order", "3,4,5,6,1,2"});
  EXPECT_EQ(run.status, LabOk);
  EXPECT_EQ(run.out,
            "1,1,1,1 1 0\n3,3,3,1 1 1\n4,3,1,4 1 2\n4,1,3,5 1 2\n3,1,2,4 1 3\n1,2,3,4 4 0\n"
            "tries 6\n");

  // With --first, strategy 2 starts from that guess, as on the board.
  run = Lab({"trace", "--strategy", "2", "--holes", "4", "--colours", "6", "--secret", "1,2,3,4",
             "--order", "1,2,3,4,5,6", "--first", "1,2,3,4"});
  EXPECT_EQ(run.out, "1,2,3,4 4 0\ntries 1\n");
}

TEST(LabTrace, TheSameSeedPlaysTheSameGame) {
  const std::vector<std::string> args = {"trace",     "--strategy", "1", "--holes",
                                         "5",         "--colours",  "7", "--secret",
                                         "1,7,3,3,2", "--seed",     "99"};
  const LabRun first = Lab(args);
  EXPECT_EQ(first.status, LabOk);
  EXPECT_EQ(Lab(args).out, first.out);
}

TEST(LabConsistent, ProposesTheNextCodeOrSaysThereIsNone) {
  LabRun run = Lab({"consistent", "--holes", "4", "--colours", "6", "--order", "3,1,2,4,5,6"});
  EXPECT_EQ(run.status, LabOk);
  EXPECT_EQ(run.out, "3,3,3,3\n");

  run = Lab({"consistent", "--holes", "4", "--colours", "6", "--order", "3,4,5,6,2,1", "--guess",
             "1,1,1,1=1,0", "--guess", "2,2,2,1=1,1"});
  EXPECT_EQ(run.status, LabOk);
  // The first answer means exactly one 1. The second adds exactly one 2, with one black and one
  // white, so the 1 is not in hole 4 and the 2 is in one of holes 1 to 3. Taking colours in the
  // given order, with the last hole changing fastest, 3,2,1,3 is the first code that fits.
  EXPECT_EQ(run.out, "3,2,1,3\n");

  // No code can earn this: against a guess of a single colour every matching peg is in place, so
  // there are no whites.
  run = Lab({"consistent", "--holes", "4", "--colours", "6", "--order", "1,2,3,4,5,6", "--guess",
             "1,1,1,1=0,1"});
  EXPECT_EQ(run.status, LabNoPossibleCode);
  EXPECT_EQ(run.out, "There is not a possible code !!\n");
  // Finding no code is a result and not bad input, so the sentence goes to the output, with a
  // status of its own.
  EXPECT_EQ(run.err, "");
}

TEST(LabCompare, EveryGameOfTheTableReplaysWithTrace) {
  const LabRun run =
      Lab({"compare", "--holes", "4", "--colours", "6", "--games", "25", "--seed", "31", "--csv"});
  ASSERT_EQ(run.status, LabOk);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 26u);
  EXPECT_EQ(lines[0], "game,secret,first1,order2,tries1,tries2,us1,us2");

  // The games are those of the game's own comparison with the same seed: the secret, then
  // strategy 1's random first guess, then strategy 2's colour order.
  SeedRandom(31);
  std::vector<std::vector<std::string>> games;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> f = Split(lines[i], ',');
    ASSERT_EQ(f.size(), 8u) << lines[i];
    EXPECT_EQ(f[0], std::to_string(i));
    // The secret and both strategies draw from one generator, so these three calls must stay in
    // this order: one moved, added or left out shifts the later draws, and the games no longer
    // match the table. The replays wait for a loop of their own, so that no Lab call comes between
    // the draws.
    const Code secret = MakeSecret(4, 6, RandomBelow);
    EXPECT_EQ(f[4], std::to_string(RunStrategy1(4, 6, secret, RandomBelow)));
    EXPECT_EQ(f[5], std::to_string(RunStrategy2(4, 6, secret, RandomBelow)));
    games.push_back(f);
  }

  // Each strategy's game replays from the first guess or the colour order of its line.
  for (const std::vector<std::string>& f : games) {
    const LabRun one = Lab({"trace", "--strategy", "1", "--holes", "4", "--colours", "6",
                            "--secret", Commas(f[1]), "--first", Commas(f[2])});
    // Field 4 holds strategy 1's tries and field 5 strategy 2's; only the counts are compared, not
    // the guesses.
    EXPECT_EQ(Lines(one.out).back(), "tries " + f[4]);
    const LabRun two = Lab({"trace", "--strategy", "2", "--holes", "4", "--colours", "6",
                            "--secret", Commas(f[1]), "--order", Commas(f[3])});
    EXPECT_EQ(Lines(two.out).back(), "tries " + f[5]);
  }
}

TEST(LabCompare, SumsUpEachStrategy) {
  LabRun run = Lab({"compare", "--holes", "4", "--colours", "6", "--games", "40", "--seed", "9"});
  ASSERT_EQ(run.status, LabOk);
  std::vector<std::string> lines = Lines(run.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "4 holes, 6 colours, 40 games, seed 9");
  int strategies = 0;
  long counted = 0;
  for (const std::string& line : lines) {
    if (line.rfind("strategy ", 0) == 0) {
      ++strategies;
      EXPECT_NE(line.find(": average "), std::string::npos) << line;
      EXPECT_NE(line.find(" us per game"), std::string::npos) << line;
    } else if (line.rfind("  ", 0) == 0) {
      // A line such as "  5 tries: 694" holds the number of games that took so many tries; adding
      // 2 steps over the colon and the space.
      counted += std::stol(line.substr(line.find(": ") + 2));
    }
  }
  EXPECT_EQ(strategies, 2);
  // 40 games by each of 2 strategies, so a game missing from the distribution or counted twice
  // shows here.
  EXPECT_EQ(counted, 80);

  // Strategy 2 alone takes sizes that strategy 1 refuses; no games leaves nothing to sum.
  run = Lab({"compare", "--holes", "6", "--colours", "10", "--games", "2", "--strategies", "2"});
  EXPECT_EQ(run.status, LabOk);
  EXPECT_EQ(run.out.find("strategy 1:"), std::string::npos);
  EXPECT_NE(run.out.find("strategy 2: average "), std::string::npos);
  run = Lab({"compare", "--holes", "3", "--colours", "3", "--games", "0", "--seed", "1"});
  EXPECT_EQ(run.out,
            "3 holes, 3 colours, 0 games, seed 1\nstrategy 1: no games\nstrategy 2: no games\n");
}

// A comparison's output without the times, which no two runs share.
std::string WithoutTimes(const std::string& text, bool csv) {
  std::string result;
  for (const std::string& line : Lines(text)) {
    if (csv) {
      std::vector<std::string> fields = Split(line, ',');
      // The times: us1, us2 and us_ of each reference strategy.
      for (std::size_t i = 6; i < fields.size(); ++i) {
        // Fields 0 to 5 describe the game, 6 and 7 are the first two times, and from 8 on each
        // reference strategy has a pair, its tries in the even field and its time in the odd one.
        // Times are emptied, not removed, so a missing column still shows as a difference.
        if (i == 6 || i == 7 || (i > 8 && i % 2 == 1)) fields[i] = "";
      }
      for (const std::string& field : fields) result += field + ',';
    } else {
      // Cuts at the last ", " before the time: "best 1, worst 5, 12 us per game" becomes "best 1,
      // worst 5". A line that names no time is kept whole.
      result += line.substr(0, line.find(" us per game") == std::string::npos
                                   ? std::string::npos
                                   : line.rfind(", ", line.find(" us per game")));
    }
    result += '\n';
  }
  return result;
}

TEST(LabCompare, EveryNumberOfJobsPlaysTheSameGames) {
  const std::vector<std::vector<std::string>> comparisons = {
      {"compare", "--holes", "4", "--colours", "6", "--games", "300", "--seed", "12",
       "--strategies", "1,2,minimax,parts,entropy"},
      {"compare", "--holes", "3", "--colours", "3", "--all", "--seed", "4"},
      {"compare", "--holes", "6", "--colours", "8", "--games", "150", "--seed", "8", "--strategies",
       "2"},
      {"compare", "--holes", "9", "--colours", "3", "--games", "200", "--seed", "2", "--strategies",
       "1"},
      {"compare", "--holes", "4", "--colours", "7", "--games", "100", "--seed", "2", "--strategies",
       "entropy,1"},
  };
  for (const std::vector<std::string>& comparison : comparisons) {
    for (const bool csv : {true, false}) {
      std::vector<std::string> args = comparison;
      if (csv) args.push_back("--csv");
      std::vector<std::string> one = args;
      one.insert(one.end(), {"--jobs", "1"});
      const LabRun alone = Lab(one);
      ASSERT_EQ(alone.status, LabOk) << alone.err;
      // The empty text stands for leaving --jobs out, so the tool's own choice of threads is tried
      // as well.
      for (const std::string jobs : {"2", "3", "8", ""}) {
        std::vector<std::string> shared = args;
        if (!jobs.empty()) shared.insert(shared.end(), {"--jobs", jobs});
        // Elements 2 and 4 are the values of --holes and --colours, shown as "4x6", so each
        // comparison above must begin with these two options in this order.
        SCOPED_TRACE(comparison[2] + "x" + comparison[4] + (csv ? " csv" : "") + " jobs " +
                     (jobs.empty() ? "by default" : jobs));
        const LabRun run = Lab(shared);
        EXPECT_EQ(run.status, LabOk);
        EXPECT_EQ(WithoutTimes(run.out, csv), WithoutTimes(alone.out, csv));
        EXPECT_EQ(run.err, "");
      }
    }
  }
}

TEST(LabCompare, AllPlaysEverySecretOnceInTheNaturalOrder) {
  LabRun run = Lab({"compare", "--holes", "3", "--colours", "3", "--all", "--seed", "5", "--csv",
                    "--strategies", "2,parts"});
  ASSERT_EQ(run.status, LabOk);
  const std::vector<std::string> lines = Lines(run.out);
  // 3 colours in 3 holes make 27 secrets; with the heading that is 28 lines, and line i holds game
  // i. The last hole changes fastest, so the second hole first moves on at game 4.
  ASSERT_EQ(lines.size(), 28u);
  EXPECT_EQ(lines[0], "game,secret,first1,order2,tries1,tries2,us1,us2,tries_parts,us_parts");
  EXPECT_EQ(lines[1].substr(0, 8), "1,1-1-1,");
  EXPECT_EQ(lines[2].substr(0, 8), "2,1-1-2,");
  EXPECT_EQ(lines[4].substr(0, 8), "4,1-2-1,");
  EXPECT_EQ(lines[27].substr(0, 9), "27,3-3-3,");
  // Strategy 2's colour orders are still drawn from the seed, one for each game.
  SeedRandom(5);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> f = Split(lines[i], ',');
    ASSERT_EQ(f.size(), 10u);
    // Strategy 1 is not played and has no first guess; its column stays, empty, so the later ones
    // keep their numbers.
    EXPECT_EQ(f[2], "");
    // Under --all the secrets are counted through and not drawn, so the colour orders are the only
    // draws to repeat here.
    EXPECT_EQ(Commas(f[3]), Text(MakeColourOrder(3, RandomBelow), 3));
  }

  // The sums of the whole size: the averages are exact, and the published ones for these rules
  // at 4 holes and 6 colours.
  run = Lab({"compare", "--holes", "4", "--colours", "6", "--all", "--seed", "1", "--strategies",
             "minimax,parts,entropy"});
  ASSERT_EQ(run.status, LabOk);
  // The tallies can be checked by hand: for minimax 1 + 6 + 62 + 533 + 694 is 1296 games, and 1*1
  // + 6*2 + 62*3 + 533*4 + 694*5 is 5801 tries, or 4.476 a game.
  EXPECT_EQ(WithoutTimes(run.out, false),
            "4 holes, 6 colours, every one of the 1296 secrets once, seed 1\n"
            "strategy minimax: average 4.476 tries (5801 / 1296), best 1, worst 5\n"
            "  1 try: 1\n  2 tries: 6\n  3 tries: 62\n  4 tries: 533\n  5 tries: 694\n"
            "strategy parts: average 4.373 tries (5668 / 1296), best 1, worst 6\n"
            "  1 try: 1\n  2 tries: 12\n  3 tries: 72\n  4 tries: 635\n  5 tries: 569\n"
            "  6 tries: 7\n"
            "strategy entropy: average 4.415 tries (5722 / 1296), best 1, worst 6\n"
            "  1 try: 1\n  2 tries: 4\n  3 tries: 71\n  4 tries: 612\n  5 tries: 596\n"
            "  6 tries: 12\n");

  // The output says when the choice is narrowed: when asked, and above 32768 codes.
  const std::pair<std::vector<std::string>, std::string> narrowed[] = {
      {{"--holes", "4", "--colours", "7", "--guesses", "possible"}, ""},
      {{"--holes", "6", "--colours", "6"}, ", above 32768 codes"},
      {{"--holes", "5", "--colours", "8", "--guesses", "possible"}, ""},
  };
  // The sizes are 7^4 = 2401, 6^6 = 46656 and 8^5 = 32768 codes. Only the second is above the
  // bound, so only there does the line give the size as its reason.
  for (const auto& [size, why] : narrowed) {
    std::vector<std::string> args = {"compare", "--games", "3", "--strategies", "minimax"};
    args.insert(args.end(), size.begin(), size.end());
    run = Lab(args);
    ASSERT_EQ(run.status, LabOk) << run.err;
    EXPECT_EQ(Lines(run.out)[1],
              "the reference strategies choose among the codes still possible only" + why);
  }
  run =
      Lab({"compare", "--holes", "5", "--colours", "8", "--games", "3", "--strategies", "minimax"});
  // 8^5 is exactly 32768, which is not above the bound: nothing is narrowed, and the strategy's
  // own line follows the heading at once.
  EXPECT_EQ(Lines(run.out)[1].rfind("strategy minimax: ", 0), 0u);
}

TEST(LabTrace, PlaysTheReferenceStrategies) {
  LabRun run = Lab(
      {"trace", "--strategy", "minimax", "--holes", "4", "--colours", "6", "--secret", "3,6,5,4"});
  ASSERT_EQ(run.status, LabOk);
  std::vector<std::string> lines = Lines(run.out);
  // The first guess, 1,1,2,2, is not the secret, so there are at least two guesses and the line of
  // tries. This guards the index size() - 2 below.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, 8), "1,1,2,2 ");
  EXPECT_EQ(lines[lines.size() - 2], "3,6,5,4 4 0");
  EXPECT_EQ(lines.back(), "tries " + std::to_string(lines.size() - 1));

  // The games of a comparison replay with trace.
  run = Lab({"compare", "--holes", "3", "--colours", "4", "--games", "20", "--seed", "3", "--csv",
             "--strategies", "minimax,parts,entropy"});
  ASSERT_EQ(run.status, LabOk);
  lines = Lines(run.out);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> f = Split(lines[i], ',');
    ASSERT_EQ(f.size(), 14u);
    for (const auto& [name, field] : {std::pair{"minimax", 8}, {"parts", 10}, {"entropy", 12}}) {
      // Neither a first guess nor a seed is passed: the size and the secret alone must bring back
      // a reference strategy's game.
      const LabRun one = Lab({"trace", "--strategy", name, "--holes", "3", "--colours", "4",
                              "--secret", Commas(f[1])});
      EXPECT_EQ(Lines(one.out).back(), "tries " + f[field]) << name << ' ' << lines[i];
    }
  }

  // With --first the rule takes over from the given guess.
  run = Lab({"trace", "--strategy", "entropy", "--holes", "3", "--colours", "4", "--secret",
             "4,4,1", "--first", "4,4,1"});
  EXPECT_EQ(run.out, "4,4,1 3 0\ntries 1\n");
}

TEST(LabMain, RefusesBadInputWithOneLineAndStatusTwo) {
  const std::vector<std::string> trace = {"trace", "--strategy", "1", "--holes",
                                          "4",     "--colours",  "6"};
  auto with = [](std::vector<std::string> args, std::initializer_list<std::string> more) {
    args.insert(args.end(), more);
    return args;
  };
  // Several cases sit just outside a bound: 1 and 11 holes, 11 colours, and 257 jobs, where the
  // next test uses 256. Others are well formed but cannot be true: 3 blacks and 2 whites need five
  // pegs in four holes, and the order 2 to 7 has the right length but a colour beyond the sixth.
  // The long runs of nines do not fit in a signed 64-bit number.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"play"},
      with(trace, {"--secret", "1,2,3,7"}),
      with(trace, {"--secret", "1,2,3,0"}),
      with(trace, {"--secret", "1,2,3"}),
      with(trace, {"--secret", "1,2,3,4,5"}),
      with(trace, {"--secret", "1,,3,4"}),
      with(trace, {"--secret", "one,two"}),
      with(trace, {"--secret", "1,2\n3,4"}),
      {"trace\nand more"},
      with(trace, {"--secret"}),
      with(trace, {"--secret", "1,2,3,4", "--colors", "6"}),
      with(trace, {"--secret", "1,2,3,4", "--holes", "4"}),
      with(trace, {"--secret", "1,2,3,4", "--order", "1,2,3,4,5,6"}),
      with(trace, {"--secret", "1,2,3,4", "--seed", "-1"}),
      with(trace, {"--secret", "1,2,3,4", "--first", "1,2,3,9"}),
      {"trace", "--strategy", "3", "--holes", "4", "--colours", "6", "--secret", "1,2,3,4"},
      {"trace", "--strategy", "1", "--holes", "5", "--colours", "8", "--secret", "1,2,3,4,5"},
      {"trace", "--strategy", "2", "--holes", "1", "--colours", "6", "--secret", "1"},
      {"trace", "--strategy", "2", "--holes", "11", "--colours", "6", "--secret", "1"},
      {"trace", "--strategy", "2", "--holes", "4", "--colours", "11", "--secret", "1,2,3,4"},
      {"trace", "--strategy", "2", "--holes", "4", "--colours", "6"},
      {"trace", "--strategy", "2", "--holes", "4", "--colours", "6", "--secret", "1,2,3,4",
       "--order", "1,2,3,4,5,5"},
      {"trace", "--strategy", "2", "--holes", "4", "--colours", "6", "--secret", "1,2,3,4",
       "--order", "1,2,3,4,5"},
      {"trace", "--strategy", "2", "--holes", "4", "--colours", "6", "--secret", "1,2,3,4",
       "--order", "2,3,4,5,6,7"},
      {"consistent", "--holes", "4", "--colours", "6", "--order", "1,2,3,4,5,6", "--guess",
       "1,1,2,2=3,2"},
      {"consistent", "--holes", "4", "--colours", "6", "--order", "1,2,3,4,5,6", "--guess",
       "1,1,2,2=-1,0"},
      {"consistent", "--holes", "4", "--colours", "6", "--order", "1,2,3,4,5,6", "--guess",
       "1,1,2,2"},
      {"consistent", "--holes", "4", "--colours", "6", "--order", "1,2,3,4,5,6", "--guess",
       "1,1,2,2=1"},
      {"consistent", "--holes", "4", "--colours", "6"},
      {"compare", "--holes", "5", "--colours", "8", "--games", "3"},
      {"compare", "--holes", "4", "--colours", "6", "--games", "-1"},
      {"compare", "--holes", "4", "--colours", "6", "--games", "99999999999999999999"},
      {"compare", "--holes", "4", "--colours", "6", "--games", "3", "--strategies", "3"},
      {"compare", "--holes", "4", "--colours", "6", "--games", "3", "--strategies", "1,1"},
      {"compare", "--holes", "4", "--colours", "6", "--games", "3", "--csv", "--csv"},
      {"compare", "--holes", "4", "--colours", "6", "--games", "3", "--csv", "yes"},
      {"compare", "--holes", "4", "--colours", "6"},
      {"compare", "--holes", "4", "--colours", "6", "--games", "3", "--jobs", "0"},
      {"compare", "--holes", "4", "--colours", "6", "--games", "3", "--jobs", "-2"},
      {"compare", "--holes", "4", "--colours", "6", "--games", "3", "--jobs", "257"},
      {"compare", "--holes", "4", "--colours", "6", "--games", "3", "--jobs",
       "99999999999999999999"},
      {"compare", "--holes", "4", "--colours", "6", "--games", "3", "--jobs", "many"},
      {"compare", "--holes", "4", "--colours", "6", "--games", "3", "--jobs"},
      {"compare", "--holes", "4", "--colours", "6", "--games", "3", "--all"},
      {"compare", "--holes", "4", "--colours", "6", "--all", "--all"},
      {"compare", "--holes", "4", "--colours", "6", "--games", "3", "--strategies", "best"},
      {"compare", "--holes", "4", "--colours", "6", "--games", "3", "--strategies",
       "parts,minimax,parts"},
      {"compare", "--holes", "4", "--colours", "6", "--games", "3", "--strategies", "1,,2"},
      {"compare", "--holes", "4", "--colours", "6", "--games", "3", "--strategies", ""},
      {"compare", "--holes", "7", "--colours", "8", "--games", "3", "--strategies", "entropy"},
      {"trace", "--strategy", "parts", "--holes", "7", "--colours", "8", "--secret",
       "1,2,3,4,5,6,7"},
      {"compare", "--holes", "4", "--colours", "6", "--games", "3", "--guesses", "possible"},
      {"compare", "--holes", "4", "--colours", "6", "--games", "3", "--strategies", "parts",
       "--guesses", "every"},
      {"compare", "--holes", "6", "--colours", "6", "--games", "3", "--strategies", "parts",
       "--guesses", "all"},
      {"compare", "--holes", "4", "--colours", "6", "--games", "3", "--strategies", "parts",
       "--guesses", "all", "--guesses", "all"},
      {"trace", "--strategy", "2", "--holes", "4", "--colours", "6", "--secret", "1,2,3,4",
       "--guesses", "all"},
      {"trace", "--strategy", "minimax", "--holes", "6", "--colours", "6", "--secret",
       "1,2,3,4,5,6", "--guesses", "all"},
      {"trace", "--strategy", "minimax", "--holes", "4", "--colours", "6", "--secret", "1,2,3,4",
       "--order", "1,2,3,4,5,6"},
      {"trace", "--strategy", "Minimax", "--holes", "4", "--colours", "6", "--secret", "1,2,3,4"},
  };
  for (const std::vector<std::string>& args : cases) {
    std::string line;
    for (const std::string& arg : args) line += arg + ' ';
    // Puts the command into each failure message, since the cases have no names.
    SCOPED_TRACE(line);
    const LabRun run = Lab(args);
    EXPECT_EQ(run.status, LabBadInput);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("vorlen-kesh-lab: ", 0), 0u) << run.err;
    // Two of the cases carry a newline inside an argument, and the message must still fill a
    // single line.
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
  }
}

TEST(LabCompare, RefusesToPlayEverySecretWhenItWouldTakeTooLong) {
  cpu_set_t set;
  // The affinity mask gives the cores this process may run on, which can be fewer than the machine
  // has, and the expected text is built from their number.
  ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  const int cores = CPU_COUNT(&set);
  // The estimate counts the threads that can run at once, the smaller of --jobs and the cores.
  const std::pair<std::string, std::string> cases[] = {
      {"1", " with 1 thread (estimated from "},
      {"256", " with " + std::to_string(cores) + (cores == 1 ? " thread" : " threads") +
                  " (--jobs 256, but " + std::to_string(cores) + (cores == 1 ? " core" : " cores") +
                  " to run on; estimated from "},
  };
  // With one job the message names one thread and no cores. With 256 jobs and 8 cores it reads "
  // with 8 threads (--jobs 256, but 8 cores to run on; estimated from ".
  for (const auto& [jobs, threads] : cases) {
    const LabRun run = Lab({"compare", "--holes", "10", "--colours", "10", "--all", "--strategies",
                            "2", "--jobs", jobs});
    EXPECT_EQ(run.status, LabBadInput);
    EXPECT_EQ(run.out, "");
    // 10 colours in 10 holes make 10^10 secrets. The expected text stops before the time, which
    // depends on the speed of the machine.
    EXPECT_EQ(run.err.rfind("vorlen-kesh-lab: --all would play 10000000000 games, about ", 0), 0u)
        << run.err;
    EXPECT_NE(run.err.find(threads), std::string::npos) << run.err;
    EXPECT_EQ(Lines(run.err).size(), 1u);
  }
}

TEST(LabProgress, DrawsABarOnATerminalOnlyAndClearsItAtTheEnd) {
  std::ostringstream terminal;
  {
    // The flag says whether the stream is a terminal, 200 is the total, and the time is zero so
    // that the single Update draws at once.
    Progress progress(terminal, true, 200, std::chrono::seconds(0));
    progress.Update(50);
  }
  // 50 of 200 is 25%, and a quarter of the bar's 30 cells is 7.5, of which seven are filled.
  const std::string bar = "\r[#######-----------------------]  25%  50/200 games";
  // The bar is cleared when the Progress goes out of scope, hence the inner braces. The 70 spaces
  // cover its 51 characters, and the last return leaves the cursor at the start of the line.
  EXPECT_EQ(terminal.str(), bar + "\r" + std::string(70, ' ') + "\r");

  // With no unit, only the share done.
  std::ostringstream share;
  {
    Progress progress(share, true, 8, std::chrono::seconds(0), "");
    progress.Update(2);
  }
  EXPECT_EQ(share.str(), "\r[#######-----------------------]  25%\r" + std::string(70, ' ') + "\r");

  std::ostringstream file;
  {
    Progress progress(file, false, 200, std::chrono::seconds(0));
    progress.Update(200);
  }
  // Neither the update nor the end may write here, or a redirected stream would collect return
  // characters and spaces.
  EXPECT_EQ(file.str(), "");
}

TEST(LabMain, EndsWithStatus203WhenTheCandidateListDoesNotFit) {
  // Without the replaced operator new the limit has no effect, and there would be no failure to
  // observe.
  if (!AllocationsCanFail()) GTEST_SKIP() << "the sanitizers' allocator cannot be made to fail";
  LabRun run;
  {
    // 3^9 is 19683 codes, and at one byte for each of the 9 holes that is 177147 bytes, over the
    // limit, while small requests for arguments and messages still succeed. The block lifts the
    // limit before the expectations run, and the result is declared outside it to outlive it.
    const FailAllocationsAbove limit(100000);
    run = Lab({"trace", "--strategy", "1", "--holes", "9", "--colours", "3", "--secret",
               "1,2,3,1,2,3,1,2,3", "--seed", "1"});
  }
  // LabMain has to turn std::bad_alloc into a status and a line; an exception that escaped it
  // would end the test before this point.
  EXPECT_EQ(run.status, LabOutOfMemory);
  EXPECT_EQ(run.err, "vorlen-kesh-lab: out of memory\n");
}

}  // namespace
