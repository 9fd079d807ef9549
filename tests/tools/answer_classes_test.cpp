// The answers counted in byte lanes against the same counted pair by pair with the engine's
// scoring, at every number of holes, in both kinds of lanes.
#include "tools/lab/answer_classes.h"

#include <gtest/gtest.h>

#include "platform/random.h"

namespace {

TEST(AnswerCounter, CountsEachAnswerAsTheScoringOfEachPair) {
  RandomGenerator random(7);
  const auto draw = [&](int n) { return random.Below(n); };
  for (const LaneKind kind : {LaneKind::Plain, LaneKind::Sse2}) {
    if (!LanesRun(kind)) continue;
    for (int holes = MinHoles; holes <= MaxHoles; ++holes) {
      // Secrets fewer than a block, a few blocks and enough for the four tables.
      for (const int secrets : {1, 15, 16, 47, 300}) {
        const int colours = 2 + (holes + secrets) % (MaxColours - 1);
        SCOPED_TRACE(std::to_string(holes) + " holes, " + std::to_string(colours) + " colours, " +
                     std::to_string(secrets) + " secrets, " +
                     (kind == LaneKind::Plain ? "plain" : "SSE2"));
        std::vector<Code> codes;
        std::vector<int> which;
        for (int s = 0; s < secrets; ++s) {
          codes.push_back(MakeSecret(holes, colours, draw));
          which.push_back(secrets - 1 - s);
        }
        const SecretLanes lanes(holes, colours, codes, which);
        AnswerCounter counter(kind, holes);
        for (int g = 0; g < 20; ++g) {
          // Some guesses are one of the secrets, the others drawn.
          const Code guess = g % 4 == 0 ? codes[g % secrets] : MakeSecret(holes, colours, draw);
          std::array<std::uint32_t, AnswerNumbers> expected{};
          for (const Code& secret : codes) {
            const Answer answer = ScoreGuess(guess, secret, holes);
            ++expected[AnswerNumber(answer.blacks, answer.whites, holes)];
          }
          ASSERT_EQ(counter.Count(guess, lanes), expected) << "guess " << g;
        }
      }
    }
  }
}

TEST(AnswerCounter, KnowsTheAnswersThatOccur) {
  EXPECT_EQ(OccurringAnswers(2), (std::vector<int>{0, 1, 2, 3, 6}));
  // (holes + 1) (holes + 2) / 2 answers, but holes - 1 blacks with one white.
  for (int holes = MinHoles; holes <= MaxHoles; ++holes) {
    EXPECT_EQ(OccurringAnswers(holes).size(),
              static_cast<std::size_t>((holes + 1) * (holes + 2) / 2 - 1));
  }
}

}  // namespace
