// The lab's reference strategies against their definitions, worked out by brute force: every
// code judged by the classes of the secrets still possible, ties settled as the rules say.
#include "tools/lab/reference_strategies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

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

TEST(ReferencePlayer, PlaysEverySecretAsTheDefinitionsOnSmallSizes) {
  for (const SplitRule rule : Rules) {
    for (int holes = 2; holes <= 3; ++holes) {
      for (int colours = 2; colours <= 4; ++colours) {
        SCOPED_TRACE(std::string(NameOf(rule)) + ", " + std::to_string(holes) + " holes, " +
                     std::to_string(colours) + " colours");
        // One player serves all the games of a size, as in a comparison.
        ReferencePlayer player(rule, holes, colours);
        EXPECT_FALSE(player.ChoosesFromPossibleOnly());
        for (const Code& secret : AllCodes(holes, colours)) {
          RecordingHooks run;
          const int tries = player.Play(secret, nullptr, &run);
          ASSERT_EQ(Texts(run.guesses, holes),
                    Texts(PlayByDefinition(rule, secret, holes, colours, false), holes))
              << "secret " << Text(secret, holes);
          ASSERT_EQ(tries, static_cast<int>(run.guesses.size()));
          for (std::size_t i = 0; i < run.guesses.size(); ++i) {
            ASSERT_EQ(run.answers[i], ScoreGuess(run.guesses[i], secret, holes));
          }
        }
      }
    }
  }
}

TEST(ReferencePlayer, ChoosesAmongThePossibleCodesOnlyAboveTheClassicSize) {
  ReferencePlayer player(SplitRule::Minimax, 4, 7);
  EXPECT_TRUE(player.ChoosesFromPossibleOnly());
  for (const Code& secret : {MakeCode({7, 1, 3, 3}), MakeCode({2, 6, 5, 4})}) {
    RecordingHooks run;
    player.Play(secret, nullptr, &run);
    EXPECT_EQ(Texts(run.guesses, 4),
              Texts(PlayByDefinition(SplitRule::Minimax, secret, 4, 7, true), 4));
  }
}

TEST(ReferencePlayer, StartsFromTheRulesOwnFirstGuessOrTheOneGiven) {
  ReferencePlayer minimax(SplitRule::Minimax, 4, 6);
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
