// Hooks that record what a strategy run did.
#pragma once

#include <vector>

#include "engine/strategy.h"

struct RecordingHooks : StrategyHooks {
  std::vector<Code> guesses;
  std::vector<Answer> answers;
  long nodes = 0;
  int impossible = 0;

  void AtSearchNode() override { ++nodes; }
  void NoCodePossible() override { ++impossible; }
  void Turn(int attempt, const Code& guess, Answer answer) override {
    EXPECT_EQ(attempt, static_cast<int>(guesses.size()) + 1);
    guesses.push_back(guess);
    answers.push_back(answer);
  }
};

// Every guess earns, against each earlier guess, exactly the answer that earlier guess got: it
// could still be the secret. No guess but the last is all black, so none repeats.
inline void ExpectEveryGuessAgreesWithEarlierAnswers(const RecordingHooks& run, int holes) {
  for (std::size_t later = 0; later < run.guesses.size(); ++later) {
    for (std::size_t earlier = 0; earlier < later; ++earlier) {
      ASSERT_EQ(ScoreGuess(run.guesses[later], run.guesses[earlier], holes), run.answers[earlier])
          << "guess " << later + 1 << " against guess " << earlier + 1;
    }
  }
  for (std::size_t i = 0; i + 1 < run.answers.size(); ++i) ASSERT_LT(run.answers[i].blacks, holes);
  ASSERT_EQ(run.answers.back().blacks, holes);
}
