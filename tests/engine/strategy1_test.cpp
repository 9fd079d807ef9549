// Strategy 1: the candidate list and the runs built on it.
#include "engine/strategy1.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/random.h"
#include "reference/reference.h"
#include "support/codes.h"
#include "support/recording.h"

namespace {

// Both overloads turn a list into the same text form, so the packed list and the reference's
// linked list can be compared entry by entry, order included.
std::vector<std::string> ListTexts(const CandidateList& list) {
  std::vector<std::string> texts;
  for (const PackedCode& code : list.codes) {
    texts.push_back(Text(packed::Unpack(code.pegs, list.holes), list.holes));
  }
  return texts;
}

std::vector<std::string> ListTexts(const reference::CandidateNode* head, int holes) {
  std::vector<std::string> texts;
  for (; head != nullptr; head = head->next) texts.push_back(Text(head->code, holes));
  return texts;
}

TEST(BuildCandidates, ListsEveryCodeFromTheGreatestDown) {
  const CandidateList list = BuildCandidates(3, 4);
  // The last hole counts down fastest: the first four codes are 4,4,4 to 4,4,1, so index 4 is
  // where the middle hole first drops to 3. Three holes of 4 colours make 64 codes.
  const std::vector<std::string> texts = ListTexts(list);
  ASSERT_EQ(texts.size(), 64u);
  EXPECT_EQ(texts.front(), "4,4,4");
  EXPECT_EQ(texts[1], "4,4,3");
  EXPECT_EQ(texts[4], "4,3,4");
  EXPECT_EQ(texts.back(), "1,1,1");

  for (const auto& [holes, colours] : {std::pair{2, 10}, {9, 3}, {5, 7}, {10, 2}}) {
    reference::CandidateNode* head = reference::BuildCandidates(holes, colours);
    EXPECT_EQ(ListTexts(BuildCandidates(holes, colours)), ListTexts(head, holes))
        << holes << " holes, " << colours << " colours";
    // The test owns the reference's nodes. The check above is an EXPECT, which goes on after a
    // failure, so the nodes are freed either way.
    reference::FreeCandidates(head);
  }
}

TEST(FilterCandidates, KeepsTheAgreeingCodesInOrder) {
  CandidateList list = BuildCandidates(4, 6);
  reference::CandidateNode* head = reference::BuildCandidates(4, 6);
  const Code guess = MakeCode({1, 1, 2, 2});
  FilterCandidates(list, guess, Answer{1, 1}, 4);
  reference::FilterCandidates(head, guess, Answer{1, 1}, 4);
  // With 6,6 in front, both pins must come from the last two holes. The 2 in the third hole is the
  // black and the 1 in the fourth the white, and no greater code gives that answer.
  EXPECT_EQ(Text(list.Head(), 4), "6,6,2,1");
  EXPECT_EQ(ListTexts(list), ListTexts(head, 4));
  reference::FreeCandidates(head);

  FreeCandidates(list);
  EXPECT_TRUE(list.Empty());
}

TEST(PlayStrategy1, PlaysTheExampleGamesOfTheRules) {
  struct Case {
    int holes;
    int colours;
    Code secret;
    Code first;
    std::vector<std::string> guesses;
  };
  // In the second case the answer to 1,10 is one black. 10,10 then scores nothing and removes
  // every code with a 10, leaving 1,9 down to 1,1; each further guess removes only itself, so the
  // game takes 11 tries. The last case starts on the secret and ends at once.
  const Case cases[] = {
      {4,
       6,
       MakeCode({1, 2, 3, 4}),
       MakeCode({1, 1, 2, 2}),
       {"1,1,2,2", "6,6,2,1", "5,5,1,2", "2,1,4,4", "1,2,4,3", "1,2,3,4"}},
      {2,
       10,
       MakeCode({1, 1}),
       MakeCode({1, 10}),
       {"1,10", "10,10", "1,9", "1,8", "1,7", "1,6", "1,5", "1,4", "1,3", "1,2", "1,1"}},
      {4,
       10,
       MakeCode({1, 1, 1, 2}),
       MakeCode({10, 10, 10, 10}),
       {"10,10,10,10", "9,9,9,9", "8,8,8,8", "7,7,7,7", "6,6,6,6", "5,5,5,5", "4,4,4,4", "3,3,3,3",
        "2,2,2,2", "2,1,1,1", "1,2,1,1", "1,1,2,1", "1,1,1,2"}},
      {5, 4, MakeCode({3, 1, 4, 1, 2}), MakeCode({3, 1, 4, 1, 2}), {"3,1,4,1,2"}},
  };
  for (const Case& c : cases) {
    RecordingHooks run;
    const int tries = PlayStrategy1(c.holes, c.colours, c.secret, c.first, &run);
    EXPECT_EQ(tries, static_cast<int>(c.guesses.size()));
    EXPECT_EQ(Texts(run.guesses, c.holes), c.guesses);
    // Calling back() on an empty vector is undefined, so an empty run has to stop the test here.
    ASSERT_FALSE(run.answers.empty());
    EXPECT_EQ(run.answers.back(), (Answer{int8_t(c.holes), 0}));
  }
}

TEST(PlayStrategy1, MakesTheGuessesOfTheLinkedListOnRandomGames) {
  RandomGenerator random(1);
  for (int n = 0; n < 300; ++n) {
    const int holes = MinHoles + random.Below(MaxHoles - MinHoles + 1);
    // The drawn size may be too large for strategy 1, so colours come down until it is allowed: 9
    // holes with 8 colours become 9 with 3.
    int colours = MinColours + random.Below(MaxColours - MinColours + 1);
    while (!Strategy1Allows(holes, colours)) --colours;
    const RandomDraw draw = [&](int k) { return random.Below(k); };
    const Code secret = MakeSecret(holes, colours, draw);
    const Code first = MakeSecret(holes, colours, draw);
    SCOPED_TRACE(std::to_string(holes) + " holes, " + std::to_string(colours) +
                 " colours, secret " + Text(secret, holes) + ", first " + Text(first, holes));

    // Played once per game and used as the yardstick for both the default run and every filter
    // path below.
    const std::vector<std::string> expected =
        Texts(reference::PlayStrategy1(holes, colours, secret, first), holes);
    RecordingHooks run;
    const int tries = PlayStrategy1(holes, colours, secret, first, &run);
    ASSERT_EQ(Texts(run.guesses, holes), expected);
    ASSERT_EQ(tries, static_cast<int>(run.guesses.size()));
    ExpectEveryGuessAgreesWithEarlierAnswers(run, holes);
    // Every filtering this machine can run plays the same game.
    for (const FilterPath path : RunnableFilterPaths()) {
      // A new recorder for each path keeps the guesses of one run from piling onto those of
      // another.
      RecordingHooks byPath;
      EXPECT_EQ(PlayStrategy1By(path, holes, colours, secret, first, &byPath), tries);
      ASSERT_EQ(Texts(byPath.guesses, holes), expected) << "filter path " << int(path);
    }
  }
}

// The lists of every size are built once and shared: games played side by side on many
// threads, each of its own size, play as one played alone.
TEST(PlayStrategy1, GamesOnManyThreadsPlayAsAlone) {
  struct Game {
    int holes;
    int colours;
    Code secret;
    Code first;
    int tries = 0;
    Answer last;
  };
  RandomGenerator random(7);
  const RandomDraw draw = [&](int k) { return random.Below(k); };
  std::vector<Game> games;
  for (int n = 0; n < 64; ++n) {
    // The hole counts repeat as n goes round, and each gets its largest allowed colours, so
    // different threads play games of the same size.
    const int holes = MinHoles + n % (MaxHoles - MinHoles + 1);
    int colours = MaxColours;
    while (!Strategy1Allows(holes, colours)) --colours;
    // Braces evaluate their items from left to right, so the secret is always drawn before the
    // first guess.
    games.push_back(Game{holes, colours, MakeSecret(holes, colours, draw),
                         MakeSecret(holes, colours, draw), 0, Answer{}});
  }
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // t is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([&games, t] {
      // Thread t takes games t, t + 8, t + 16 and so on, eight in all. No two threads write to the
      // same Game and the vector no longer grows, so no lock is needed.
      for (std::size_t i = t; i < games.size(); i += 8) {
        Game& game = games[i];
        RecordingHooks run;
        game.tries = PlayStrategy1(game.holes, game.colours, game.secret, game.first, &run);
        // A run without answers leaves a default Answer, which then fails the check on the main
        // thread.
        game.last = run.answers.empty() ? Answer{} : run.answers.back();
      }
    });
  }
  // Every thread must be joined before the results are read, and a thread still joinable when
  // destroyed would end the program.
  for (std::thread& thread : threads) thread.join();
  for (const Game& game : games) {
    EXPECT_EQ(
        game.tries,
        static_cast<int>(
            reference::PlayStrategy1(game.holes, game.colours, game.secret, game.first).size()));
    EXPECT_EQ(game.last, (Answer{static_cast<std::int8_t>(game.holes), 0}));
  }
}

TEST(RunStrategy1, StartsFromARandomCode) {
  ScriptedRandom random{{0, 0, 1, 1}};
  // The draws 0, 0, 1, 1 make the first guess 1,1,2,2, which is the first example game above, with
  // its 6 guesses.
  EXPECT_EQ(RunStrategy1(4, 6, MakeCode({1, 2, 3, 4}), random.Draw()), 6);
  EXPECT_EQ(random.asked, (std::vector<int>{6, 6, 6, 6}));
}

}  // namespace
