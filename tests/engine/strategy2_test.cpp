// Strategy 2: the reordering, the consistent-code search and the runs built on them.
#include "engine/strategy2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include <stdexcept>
#include <vector>

#include "engine/impossible_state.h"
#include "platform/random.h"
#include "reference/reference.h"
#include "support/codes.h"
#include "support/recording.h"

namespace {

Code AllOnes(int holes) {
  Code code;
  for (int i = 1; i <= holes; ++i) code[i] = 1;
  return code;
}

TEST(ReorderColours, MovesColoursAsTheExamplesOfTheRules) {
  struct Case {
    int holes;
    int colours;
    Code guess;
    ReorderMode mode;
    const char* order;
  };
  const Case cases[] = {
      {4, 6, MakeCode({1, 1, 1, 1}), GuessColoursLast, "2,3,4,5,6,1"},
      {4, 6, MakeCode({1, 2, 3, 4}), GuessColoursLast, "5,6,1,2,3,4"},
      {4, 6, MakeCode({5, 5, 6, 6}), GuessColoursFirst, "5,6,1,2,3,4"},
      // The repetitions stop once the place plus the colours moved exceeds the holes.
      {2, 8, MakeCode({7, 8}), GuessColoursFirst, "3,5,7,8,1,2,4,6"},
      {2, 8, MakeCode({1, 2}), GuessColoursLast, "3,4,5,6,7,8,1,2"},
  };
  for (const Case& c : cases) {
    ColourOrder order;
    for (int i = 1; i <= c.colours; ++i) order[i] = static_cast<std::int8_t>(i);
    ReorderColours(order, c.guess, c.mode, c.holes, c.colours);
    EXPECT_EQ(Text(order, c.colours), c.order) << "guess " << Text(c.guess, c.holes);
  }
}

TEST(ReorderModeFor, PutsTheGuessColoursFirstAboveHalfTheHoles) {
  EXPECT_EQ(ReorderModeFor(Answer{1, 1}, 4), GuessColoursLast);
  EXPECT_EQ(ReorderModeFor(Answer{0, 3}, 4), GuessColoursFirst);
  EXPECT_EQ(ReorderModeFor(Answer{2, 0}, 5), GuessColoursLast);
  EXPECT_EQ(ReorderModeFor(Answer{1, 2}, 5), GuessColoursFirst);
}

TEST(PlayStrategy2, PlaysTheExampleGamesOfTheRules) {
  struct Case {
    ColourOrder order;
    std::vector<std::string> guesses;
  };
  const Case cases[] = {
      {MakeOrder({1, 2, 3, 4, 5, 6}),
       {"1,1,1,1", "2,2,2,1", "3,2,1,3", "3,1,2,4", "2,3,1,4", "2,1,4,3", "1,2,3,4"}},
      {MakeOrder({3, 4, 5, 6, 1, 2}),
       {"1,1,1,1", "3,3,3,1", "4,3,1,4", "4,1,3,5", "3,1,2,4", "1,2,3,4"}},
  };
  for (const Case& c : cases) {
    RecordingHooks run;
    const int tries = PlayStrategy2(4, 6, MakeCode({1, 2, 3, 4}), AllOnes(4), c.order, &run);
    EXPECT_EQ(tries, static_cast<int>(c.guesses.size()));
    EXPECT_EQ(Texts(run.guesses, 4), c.guesses);
    EXPECT_EQ(run.impossible, 0);
  }
}

TEST(RunStrategy2, StartsFromColourOneEverywhereAndADrawnOrder) {
  ScriptedRandom drawsNaturalOrder{{5}};
  EXPECT_EQ(RunStrategy2(4, 6, MakeCode({1, 2, 3, 4}), drawsNaturalOrder.Draw()), 7);
  ScriptedRandom drawsThreeFirst{{1}};
  EXPECT_EQ(RunStrategy2(4, 6, MakeCode({1, 2, 3, 4}), drawsThreeFirst.Draw()), 6);
  ScriptedRandom any{{3}};
  EXPECT_EQ(RunStrategy2(7, 9, AllOnes(7), any.Draw()), 1);
}

TEST(PlayStrategy2, ASearchThatFindsNoCodeIsAnImpossibleState) {
  // A secret of a colour beyond those played can agree with no code the search tries: the one
  // state that answers against a real secret rule out.
  RecordingHooks run;
  EXPECT_THROW(PlayStrategy2(2, 2, MakeCode({3, 3}), AllOnes(2), MakeOrder({1, 2}), &run),
               ImpossibleStateError);
  EXPECT_EQ(run.impossible, 1);
}

TEST(FindConsistentCode, ProposesTheFirstColourEverywhereWithNoEarlierAttempt) {
  GuessTable table;
  ASSERT_TRUE(FindConsistentCode(1, MakeOrder({4, 1, 2, 3}), table, AnswerLog{}, 5, 4));
  EXPECT_EQ(Text(table[1], 5), "4,4,4,4,4");
}

TEST(FindConsistentCode, ReportsALogThatNoCodeSatisfies) {
  GuessTable table;
  AnswerLog log;
  table.At(1) = AllOnes(4);
  log.At(1) = Answer{0, 1};
  RecordingHooks hooks;
  EXPECT_FALSE(FindConsistentCode(2, MakeOrder({1, 2, 3, 4, 5, 6}), table, log, 4, 6, &hooks));
  EXPECT_EQ(hooks.impossible, 1);
  EXPECT_FALSE(FindConsistentCode(2, MakeOrder({1, 2, 3, 4, 5, 6}), table, log, 4, 6));
}

TEST(FindConsistentCode, AHookThatEndsTheProgramStopsTheSearchAtOnce) {
  struct StopAtNode : StrategyHooks {
    long nodes = 0;
    void AtSearchNode() override {
      if (++nodes == 5) throw std::runtime_error("right button");
    }
  } hooks;
  GuessTable table;
  AnswerLog log;
  table.At(1) = MakeCode({1, 2, 3, 4});
  log.At(1) = Answer{0, 0};
  EXPECT_THROW(FindConsistentCode(2, MakeOrder({1, 2, 3, 4, 5, 6}), table, log, 4, 6, &hooks),
               std::runtime_error);
  EXPECT_EQ(hooks.nodes, 5);
}

TEST(FindConsistentCode, AHookWithANodeWordIsCalledOnlyAtTheNodesWhereTheWordAsks) {
  // Both searches: the light one of the small sizes and the pruned one of the large.
  struct Size {
    int holes;
    int colours;
  };
  for (const Size size : {Size{4, 6}, Size{10, 10}}) {
    struct Counting : StrategyHooks {
      std::atomic<std::uint32_t> word{0};
      long calls = 0;
      // The nodes passed without a call, and their count when each call came.
      long quietNodes = 0;
      std::vector<long> quietAtCalls;
      void AtSearchNode() override {
        quietAtCalls.push_back(quietNodes);
        // After ten calls the word asks no more.
        if (++calls == 10) word = 0;
      }
      void QuietNodes(std::uint64_t nodes) override { quietNodes += static_cast<long>(nodes); }
    };
    GuessTable table;
    AnswerLog log;
    for (int k = 1; k <= size.holes; ++k) table.At(1)[k] = static_cast<std::int8_t>(k % 2 + 1);
    log.At(1) = Answer{0, 0};
    ColourOrder order;
    for (int k = 1; k <= size.colours; ++k) order[k] = static_cast<std::int8_t>(k);
    Counting every;  // no word: every node
    FindConsistentCode(2, order, table, log, size.holes, size.colours, &every);
    Counting quiet;
    quiet.nodeWord = &quiet.word;
    quiet.nodeMask = 2;
    quiet.word = 1;  // no bit of the mask
    FindConsistentCode(2, order, table, log, size.holes, size.colours, &quiet);
    EXPECT_EQ(quiet.calls, 0) << size.holes << " holes";
    // Every node is counted, called or not: a host whose time passes with each look sees them all.
    EXPECT_EQ(quiet.quietNodes, every.calls) << size.holes << " holes";
    EXPECT_EQ(every.quietNodes, 0) << size.holes << " holes";
    Counting asking;
    asking.nodeWord = &asking.word;
    asking.nodeMask = 2;
    asking.word = 2;
    const bool found = FindConsistentCode(2, order, table, log, size.holes, size.colours, &asking);
    EXPECT_TRUE(found);
    EXPECT_EQ(asking.calls, std::min(every.calls, 10L)) << size.holes << " holes";
    // The first ten nodes called, the quiet ones after them given by the search's end.
    EXPECT_EQ(asking.quietAtCalls, std::vector<long>(10, 0)) << size.holes << " holes";
    EXPECT_EQ(asking.calls + asking.quietNodes, every.calls) << size.holes << " holes";
    EXPECT_GT(every.calls, 10) << size.holes << " holes";
  }
}

// A log of random guesses, answered either against a secret or at random (which is usually
// contradictory).
struct RandomLog {
  GuessTable table;
  AnswerLog log;
  ColourOrder order;
  int holes;
  int colours;
  int attempts;
};

RandomLog MakeRandomLog(RandomGenerator& random, int maxHoles, int maxColours, int maxAttempts) {
  RandomLog made;
  made.holes = MinHoles + random.Below(maxHoles - MinHoles + 1);
  made.colours = MinColours + random.Below(maxColours - MinColours + 1);
  made.attempts = random.Below(maxAttempts + 1);
  const RandomDraw draw = [&](int n) { return random.Below(n); };
  const Code secret = MakeSecret(made.holes, made.colours, draw);
  const bool answeredAtRandom = random.Below(3) == 0;
  for (int k = 1; k <= made.attempts; ++k) {
    made.table.At(k) = MakeSecret(made.holes, made.colours, draw);
    Answer answer = ScoreGuess(made.table[k], secret, made.holes);
    if (answeredAtRandom) {
      answer.blacks = static_cast<std::int8_t>(random.Below(made.holes + 1));
      answer.whites = static_cast<std::int8_t>(random.Below(made.holes - answer.blacks + 1));
    }
    made.log.At(k) = answer;
  }
  made.order = MakeColourOrder(made.colours, draw);
  // Any permutation, not only a rotation, can result from reordering.
  for (int i = made.colours; i > 1; --i) std::swap(made.order[i], made.order[1 + random.Below(i)]);
  return made;
}

std::string PathName(SearchPath path) {
  switch (path) {
    case SearchPath::Light:
      return "light";
    case SearchPath::PrunedPlain:
      return "pruned, plain lanes";
    case SearchPath::PrunedSse2:
      return "pruned, SSE2 lanes";
  }
  return "?";
}

// Every path that this machine runs makes the same proposal as the full search on random logs,
// contradictory ones included; the light path also visits exactly its nodes, the pruned paths
// at most as many.
TEST(FindConsistentCode, EveryPathFindsWhatTheFullSearchFinds) {
  RandomGenerator random(2);
  for (int n = 0; n < 1500; ++n) {
    const RandomLog made = MakeRandomLog(random, 7, 8, n % 5 == 0 ? 20 : 6);
    SCOPED_TRACE("case " + std::to_string(n) + ": " + std::to_string(made.holes) + " holes, " +
                 std::to_string(made.colours) + " colours, " + std::to_string(made.attempts) +
                 " attempts");
    GuessTable expected = made.table;
    long expectedNodes = 0;
    const bool expectedFound =
        reference::FindConsistentCode(made.attempts + 1, made.order, expected, made.log, made.holes,
                                      made.colours, &expectedNodes);
    for (const SearchPath path : RunnableSearchPaths()) {
      SCOPED_TRACE(PathName(path));
      GuessTable table = made.table;
      RecordingHooks hooks;
      const bool found = FindConsistentCodeBy(path, made.attempts + 1, made.order, table, made.log,
                                              made.holes, made.colours, &hooks);
      ASSERT_EQ(found, expectedFound);
      if (path == SearchPath::Light) {
        ASSERT_EQ(hooks.nodes, expectedNodes);
      } else {
        ASSERT_LE(hooks.nodes, expectedNodes);
      }
      ASSERT_EQ(hooks.impossible, found ? 0 : 1);
      ASSERT_EQ(FindConsistentCodeBy(path, made.attempts + 1, made.order, table, made.log,
                                     made.holes, made.colours),
                found);
      if (found) {
        ASSERT_EQ(Text(table[made.attempts + 1], made.holes),
                  Text(expected[made.attempts + 1], made.holes));
        for (int k = 1; k <= made.attempts; ++k) {
          ASSERT_EQ(ScoreGuess(table[made.attempts + 1], table[k], made.holes), made.log[k]);
        }
      }
    }
  }
}

// On the large sizes the full search is too slow to be the yardstick for many logs: the pruned
// paths are held to the light one, which is held to the full search above. The logs come from
// real games, with now and then one answer changed so that no code may agree.
TEST(FindConsistentCode, ThePrunedPathsAgreeWithTheLightOneOnLargeSizes) {
  RandomGenerator random(6);
  const RandomDraw draw = [&](int n) { return random.Below(n); };
  for (int n = 0; n < 30; ++n) {
    const int holes = 7 + random.Below(4);
    const int colours = 7 + random.Below(4);
    const Code secret = MakeSecret(holes, colours, draw);
    ColourOrder order = MakeColourOrder(colours, draw);
    GuessTable table;
    AnswerLog log;
    table.At(1) = MakeSecret(holes, colours, draw);
    for (int attempt = 1;; ++attempt) {
      SCOPED_TRACE("game " + std::to_string(n) + ", " + std::to_string(holes) + " holes, " +
                   std::to_string(colours) + " colours, attempt " + std::to_string(attempt + 1));
      log.At(attempt) = ScoreGuess(table[attempt], secret, holes);
      if (log[attempt].blacks == holes) break;
      if (random.Below(8) == 0) {
        Answer& changed = log.At(attempt);
        if (changed.whites > 0 && random.Below(2) == 0) {
          --changed.whites;
        } else if (changed.blacks + changed.whites < holes) {
          ++changed.whites;
        }
      }
      ReorderColours(order, table[attempt], ReorderModeFor(log[attempt], holes), holes, colours);
      GuessTable light = table;
      const bool found =
          FindConsistentCodeBy(SearchPath::Light, attempt + 1, order, light, log, holes, colours);
      for (const SearchPath path : RunnableSearchPaths()) {
        SCOPED_TRACE(PathName(path));
        GuessTable pruned = table;
        ASSERT_EQ(FindConsistentCodeBy(path, attempt + 1, order, pruned, log, holes, colours),
                  found);
        if (found) {
          ASSERT_EQ(Text(pruned[attempt + 1], holes), Text(light[attempt + 1], holes));
        }
      }
      if (!found) break;
      table.At(attempt + 1) = light[attempt + 1];
    }
  }
}

// Logs longer than any game of these sizes: the pruned search's largest, and the light search's
// beyond the tables it holds in itself.
TEST(FindConsistentCode, WorksPastTwentyAttempts) {
  struct Case {
    int holes;
    int colours;
    int attempts;
  };
  const Case cases[] = {{10, 10, 25}, {3, 10, 40}, {2, 3, 60}};
  RandomGenerator random(3);
  const RandomDraw draw = [&](int n) { return random.Below(n); };
  for (const Case& c : cases) {
    const Code secret = MakeSecret(c.holes, c.colours, draw);
    GuessTable table;
    AnswerLog log;
    for (int k = 1; k <= c.attempts; ++k) {
      table.At(k) = MakeSecret(c.holes, c.colours, draw);
      log.At(k) = ScoreGuess(table[k], secret, c.holes);
    }
    const ColourOrder order = MakeColourOrder(c.colours, draw);
    GuessTable expected = table;
    ASSERT_TRUE(
        reference::FindConsistentCode(c.attempts + 1, order, expected, log, c.holes, c.colours));
    ASSERT_TRUE(FindConsistentCode(c.attempts + 1, order, table, log, c.holes, c.colours));
    EXPECT_EQ(Text(table[c.attempts + 1], c.holes), Text(expected[c.attempts + 1], c.holes))
        << c.holes << " holes, " << c.colours << " colours";
  }
}

TEST(PlayStrategy2, MakesTheGuessesOfTheFullSearchOnRandomGames) {
  RandomGenerator random(4);
  for (int n = 0; n < 200; ++n) {
    const int holes = MinHoles + random.Below(6 - MinHoles + 1);
    const int colours = MinColours + random.Below(7 - MinColours + 1);
    const RandomDraw draw = [&](int k) { return random.Below(k); };
    const Code secret = MakeSecret(holes, colours, draw);
    // Half the games start as the silent run does, half from a random code as on the board.
    const Code first = n % 2 ? AllOnes(holes) : MakeSecret(holes, colours, draw);
    const ColourOrder order = MakeColourOrder(colours, draw);
    SCOPED_TRACE(std::to_string(holes) + " holes, " + std::to_string(colours) +
                 " colours, secret " + Text(secret, holes) + ", first " + Text(first, holes) +
                 ", order " + Text(order, colours));

    RecordingHooks run;
    const int tries = PlayStrategy2(holes, colours, secret, first, order, &run);
    ASSERT_EQ(Texts(run.guesses, holes),
              Texts(reference::PlayStrategy2(holes, colours, secret, first, order), holes));
    ASSERT_EQ(tries, static_cast<int>(run.guesses.size()));
    ExpectEveryGuessAgreesWithEarlierAnswers(run, holes);
  }
}

TEST(PlayStrategy2, EveryGuessAgreesWithEveryEarlierAnswerOnLargeSizes) {
  RandomGenerator random(5);
  for (int n = 0; n < 6; ++n) {
    const int holes = 8 + n % 3;
    const int colours = 8;
    const RandomDraw draw = [&](int k) { return random.Below(k); };
    const Code secret = MakeSecret(holes, colours, draw);
    RecordingHooks run;
    PlayStrategy2(holes, colours, secret, AllOnes(holes), MakeColourOrder(colours, draw), &run);
    ExpectEveryGuessAgreesWithEarlierAnswers(run, holes);
  }
}

}  // namespace
