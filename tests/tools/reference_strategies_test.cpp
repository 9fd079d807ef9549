// The lab's reference strategies against their definitions, worked out by brute force: every
// code judged by the classes of the secrets still possible, ties settled as the rules say.
#include "tools/lab/reference_strategies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <thread>
#include <tuple>

#include "support/codes.h"
#include "support/recording.h"

namespace {

// Every code of a size, lowest first: colours compared from the first hole.
std::vector<Code> AllCodes(int holes, int colours) {
  std::vector<Code> codes;
  Code code;
  const auto extend = [&](auto& self, int position) -> void {
    if (position > holes) {
      codes.push_back(code);
      return;
    }
    for (int colour = 1; colour <= colours; ++colour) {
      code[position] = static_cast<std::int8_t>(colour);
      self(self, position + 1);
    }
  };
  extend(extend, 1);
  return codes;
}

bool Lower(const Code& a, const Code& b, int holes) {
  return std::lexicographical_compare(a.peg.begin() + 1, a.peg.begin() + holes + 1,
                                      b.peg.begin() + 1, b.peg.begin() + holes + 1);
}

// The measure of a guess by the definition of each rule, greater is better.
double Measure(SplitRule rule, const Code& guess, const std::vector<Code>& possible, int holes) {
  std::map<std::pair<int, int>, int> classes;
  for (const Code& secret : possible) {
    const Answer answer = ScoreGuess(guess, secret, holes);
    ++classes[{answer.blacks, answer.whites}];
  }
  if (rule == SplitRule::Parts) return static_cast<double>(classes.size());
  if (rule == SplitRule::Minimax) {
    int largest = 0;
    for (const auto& [answer, size] : classes) largest = std::max(largest, size);
    return -largest;
  }
  double entropy = 0;
  for (const auto& [answer, size] : classes) {
    const double p = static_cast<double>(size) / static_cast<double>(possible.size());
    entropy -= p * std::log(p) / std::log(2.0);
  }
  return entropy;
}

// The guess the rule makes: of the codes with the best measure (entropies within 1e-9 of the
// best count as equal), one still possible if there is one, and of those the lowest.
Code Choose(SplitRule rule, const std::vector<Code>& candidates, const std::vector<Code>& possible,
            int holes) {
  std::vector<double> measures;
  for (const Code& code : candidates) measures.push_back(Measure(rule, code, possible, holes));
  const double best = *std::max_element(measures.begin(), measures.end());
  const double tolerance = rule == SplitRule::Entropy ? 1e-9 : 0;
  const auto isPossible = [&](const Code& code) {
    return std::any_of(possible.begin(), possible.end(),
                       [&](const Code& other) { return SameCode(code, other, holes); });
  };
  std::vector<Code> tied;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (std::abs(measures[i] - best) <= tolerance) tied.push_back(candidates[i]);
  }
  std::vector<Code> tiedPossible;
  for (const Code& code : tied) {
    if (isPossible(code)) tiedPossible.push_back(code);
  }
  const std::vector<Code>& pool = tiedPossible.empty() ? tied : tiedPossible;
  return *std::min_element(pool.begin(), pool.end(),
                           [&](const Code& a, const Code& b) { return Lower(a, b, holes); });
}

// The guesses of a game by the definition.
std::vector<Code> PlayByDefinition(SplitRule rule, const Code& secret, int holes, int colours,
                                   bool possibleOnly) {
  const std::vector<Code> all = AllCodes(holes, colours);
  std::vector<Code> possible = all;
  std::vector<Code> guesses;
  for (;;) {
    const Code guess = Choose(rule, possibleOnly ? possible : all, possible, holes);
    guesses.push_back(guess);
    const Answer answer = ScoreGuess(guess, secret, holes);
    if (answer.blacks == holes) return guesses;
    std::erase_if(possible,
                  [&](const Code& code) { return !(ScoreGuess(guess, code, holes) == answer); });
  }
}

const SplitRule Rules[] = {SplitRule::Minimax, SplitRule::Parts, SplitRule::Entropy};

// Each game of every secret, as guesses written out.
std::vector<std::vector<std::string>> PlayEverySecret(ReferencePlayer& player, int holes,
                                                      int colours) {
  std::vector<std::vector<std::string>> games;
  for (const Code& secret : AllCodes(holes, colours)) {
    RecordingHooks run;
    const int tries = player.Play(secret, nullptr, &run);
    EXPECT_EQ(tries, static_cast<int>(run.guesses.size()));
    for (std::size_t i = 0; i < run.guesses.size(); ++i) {
      EXPECT_EQ(run.answers[i], ScoreGuess(run.guesses[i], secret, holes));
    }
    games.push_back(Texts(run.guesses, holes));
  }
  return games;
}

TEST(ReferencePlayer, PlaysEverySecretAsTheDefinitionsOnSmallSizes) {
  const std::pair<int, int> sizes[] = {{2, 2}, {2, 3}, {2, 4}, {2, 7}, {3, 2},
                                       {3, 3}, {3, 4}, {4, 3}, {5, 2}};
  for (const SplitRule rule : Rules) {
    for (const GuessChoice guesses : {GuessChoice::All, GuessChoice::Possible}) {
      for (const auto& [holes, colours] : sizes) {
        SCOPED_TRACE(std::string(NameOf(rule)) + " among " + std::string(NameOf(guesses)) + ", " +
                     std::to_string(holes) + " holes, " + std::to_string(colours) + " colours");
        std::vector<std::vector<std::string>> expected;
        for (const Code& secret : AllCodes(holes, colours)) {
          expected.push_back(Texts(
              PlayByDefinition(rule, secret, holes, colours, guesses == GuessChoice::Possible),
              holes));
        }
        // One player serves all the games of a size, as in a comparison: with the plain lanes
        // on one thread, and with the processor's lanes, a piece for each candidate and helpers.
        ReferencePlayer plain(rule, holes, colours, guesses);
        plain.UseLanes(LaneKind::Plain);
        EXPECT_EQ(PlayEverySecret(plain, holes, colours), expected);
        ReferencePlayer shared(rule, holes, colours, guesses, 4);
        shared.UsePieces(1);
        EXPECT_EQ(PlayEverySecret(shared, holes, colours), expected);
      }
    }
  }
}

TEST(ReferencePlayer, ThreadsThatShareTheChoicesPlayAsOneAlone) {
  for (const SplitRule rule : Rules) {
    SCOPED_TRACE(NameOf(rule));
    ReferencePlayer alone(rule, 4, 5, GuessChoice::All);
    const std::vector<std::vector<std::string>> expected = PlayEverySecret(alone, 4, 5);
    // Every thread plays every secret, so that they need the same choices at the same time and
    // take pieces of each other's.
    ReferencePlayer shared(rule, 4, 5, GuessChoice::All, 2);
    shared.UsePieces(64);
    std::vector<std::vector<std::vector<std::string>>> played(4);
    std::vector<std::thread> threads;
    for (auto& games : played) {
      threads.emplace_back([&] { games = PlayEverySecret(shared, 4, 5); });
    }
    for (std::thread& thread : threads) thread.join();
    for (const auto& games : played) EXPECT_EQ(games, expected);
  }
}

TEST(ReferencePlayer, ChoosesAmongThePossibleCodesOnlyWhenAskedOrAboveTheLimit) {
  ReferencePlayer player(SplitRule::Minimax, 4, 7, GuessChoice::Possible);
  EXPECT_TRUE(player.ChoosesFromPossibleOnly());
  for (const Code& secret : {MakeCode({7, 1, 3, 3}), MakeCode({2, 6, 5, 4})}) {
    RecordingHooks run;
    player.Play(secret, nullptr, &run);
    EXPECT_EQ(Texts(run.guesses, 4),
              Texts(PlayByDefinition(SplitRule::Minimax, secret, 4, 7, true), 4));
  }
  // Every code up to 32768 codes, 5 holes with 8 colours and 4 with 10 among them.
  const std::tuple<int, int, GuessChoice> defaults[] = {
      {4, 6, GuessChoice::All},      {4, 10, GuessChoice::All},     {5, 8, GuessChoice::All},
      {9, 3, GuessChoice::All},      {6, 6, GuessChoice::Possible}, {5, 9, GuessChoice::Possible},
      {10, 4, GuessChoice::Possible}};
  for (const auto& [holes, colours, choice] : defaults) {
    EXPECT_EQ(DefaultGuessChoice(holes, colours), choice) << holes << "x" << colours;
  }
}

TEST(ReferencePlayer, StartsFromTheRulesOwnFirstGuessOrTheOneGiven) {
  ReferencePlayer minimax(SplitRule::Minimax, 4, 6, GuessChoice::All);
  EXPECT_EQ(Text(minimax.FirstGuess(), 4), "1,1,2,2");
  // From another first guess the rule goes on by itself, and shares nothing with later games.
  const Code first = MakeCode({1, 2, 3, 4});
  RecordingHooks run;
  minimax.Play(MakeCode({6, 5, 4, 3}), &first, &run);
  ASSERT_FALSE(run.guesses.empty());
  EXPECT_EQ(Text(run.guesses[0], 4), "1,2,3,4");
  EXPECT_EQ(Text(run.guesses.back(), 4), "6,5,4,3");
  RecordingHooks after;
  minimax.Play(MakeCode({6, 5, 4, 3}), nullptr, &after);
  EXPECT_EQ(Text(after.guesses[0], 4), "1,1,2,2");
}

}  // namespace
