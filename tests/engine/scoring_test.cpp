// Scoring, secrets and colour orders.
#include <gtest/gtest.h>

#include "engine/code.h"
#include "engine/packed.h"
#include "platform/random.h"
#include "reference/reference.h"
#include "support/codes.h"

namespace {

TEST(ScoreGuess, ScoresTheExamplesOfTheRulesEitherWayRound) {
  struct Case {
    Code guess;
    Code secret;
    int blacks;
    int whites;
  };
  // Whites are the colours in common less the blacks. For 5,5,6,6 against 6,5,5,5 the codes share
  // two 5s and one 6, so 3 pins; only the second hole matches, which leaves 1 black and 2 whites.
  const Case cases[] = {
      {MakeCode({1, 1, 2, 2}), MakeCode({1, 2, 3, 4}), 1, 1},
      {MakeCode({1, 2, 3, 4}), MakeCode({4, 3, 2, 1}), 0, 4},
      {MakeCode({1, 1, 1, 2}), MakeCode({2, 1, 1, 1}), 2, 2},
      {MakeCode({5, 5, 6, 6}), MakeCode({6, 5, 5, 5}), 1, 2},
      {MakeCode({1, 1, 1, 1}), MakeCode({1, 2, 3, 4}), 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.guess, 4) + " against " + Text(c.secret, 4));
    EXPECT_EQ(ScoreGuess(c.guess, c.secret, 4), (Answer{int8_t(c.blacks), int8_t(c.whites)}));
    EXPECT_EQ(ScoreGuess(c.secret, c.guess, 4), (Answer{int8_t(c.blacks), int8_t(c.whites)}));
  }
}

TEST(ScoreGuess, AgreesWithTheMarkerScoringOnRandomPairs) {
  RandomGenerator random(20261222);
  for (int n = 0; n < 20000; ++n) {
    // Below(n) draws from 0 to n - 1, so the + 1 lets the largest size come up too.
    const int holes = MinHoles + random.Below(MaxHoles - MinHoles + 1);
    const int colours = MinColours + random.Below(MaxColours - MinColours + 1);
    Code first;
    Code second;
    // All MaxHoles places are filled, not just the ones in play, so the places past the holes hold
    // stray pegs that the scoring must ignore.
    for (int i = 1; i <= MaxHoles; ++i) {
      first[i] = static_cast<std::int8_t>(1 + random.Below(colours));
      second[i] = static_cast<std::int8_t>(1 + random.Below(colours));
    }
    SCOPED_TRACE(Text(first, holes) + " against " + Text(second, holes));
    const Answer answer = ScoreGuess(first, second, holes);
    ASSERT_EQ(answer, reference::ScoreGuess(first, second, holes));
    ASSERT_EQ(answer, ScoreGuess(second, first, holes));

    // The packed scoring used for the candidate list gives the same pins.
    const PackedCode a = packed::Pack(first, holes);
    const PackedCode b = packed::Pack(second, holes);
    ASSERT_EQ(packed::Blacks(a.pegs, b.pegs, holes, packed::HoleBits(holes)), answer.blacks);
    // The colour counts alone give blacks and whites together; the whites are what remains once
    // the blacks are taken off.
    ASSERT_EQ(packed::Pins(a.counts, b.counts), answer.blacks + answer.whites);
    ASSERT_EQ(Text(packed::Unpack(a.pegs, holes), holes), Text(first, holes));

    // Pegs beyond the holes are never read.
    Code changed = first;
    for (int i = holes + 1; i <= MaxHoles; ++i) changed[i] = static_cast<std::int8_t>(colours);
    ASSERT_EQ(ScoreGuess(changed, second, holes), answer);

    ASSERT_LE(answer.blacks + answer.whites, holes);
    // With all holes but one black, the last peg either matches its own hole, which makes it black
    // too, or has a colour the other code has no spare peg for. One white is therefore impossible.
    ASSERT_FALSE(answer.blacks == holes - 1 && answer.whites == 1);
    ASSERT_EQ(ScoreGuess(first, first, holes), (Answer{int8_t(holes), 0}));
  }
}

TEST(MakeSecret, DrawsEveryPositionInTurnFromTheRandomService) {
  // Five values are scripted for four holes. Each peg is its draw plus one, so 4, 0, 5, 2 give
  // 5,1,6,3, and the 9 must stay undrawn.
  ScriptedRandom random{{4, 0, 5, 2, 9}};
  const Code secret = MakeSecret(4, 6, random.Draw());
  EXPECT_EQ(Text(secret, 4), "5,1,6,3");
  EXPECT_EQ(random.asked, (std::vector<int>{6, 6, 6, 6}));
}

TEST(MakeSecret, DrawsEveryCodeOfASizeAndNoOther) {
  RandomGenerator generator(7);
  const RandomDraw random = [&](int n) { return generator.Below(n); };
  std::vector<int> seen(CodeCount(3, 2));
  for (int n = 0; n < 4000; ++n) {
    const Code secret = MakeSecret(3, 2, random);
    int index = 0;
    for (int i = 1; i <= 3; ++i) {
      // This has to hold before the index is formed, or the count below could land outside the
      // vector.
      ASSERT_TRUE(secret[i] == 1 || secret[i] == 2);
      // The code is read as a binary number with colour 1 as 0: 1,2,2 becomes 0,1,1, which is
      // index 3.
      index = index * 2 + secret[i] - 1;
    }
    ++seen[index];
  }
  // 4000 draws over 8 codes average 500 each. The standard deviation is about 21, so a margin of
  // 100 leaves ample room for chance.
  for (int count : seen) EXPECT_NEAR(count, 500, 100);
}

TEST(MakeColourOrder, IsTheNaturalOrderRotatedByTheDraw) {
  struct Case {
    int colours;
    int draw;
    const char* order;
  };
  // The order starts at colour draw + 2 and wraps round: a draw of 2 from 6 starts at 4, and the
  // highest draw, colours - 1, wraps to 1 and gives the natural order.
  const Case cases[] = {
      {6, 0, "2,3,4,5,6,1"}, {6, 5, "1,2,3,4,5,6"}, {6, 2, "4,5,6,1,2,3"},
      {2, 0, "2,1"},         {2, 1, "1,2"},         {10, 9, "1,2,3,4,5,6,7,8,9,10"},
  };
  for (const Case& c : cases) {
    ScriptedRandom random{{c.draw}};
    EXPECT_EQ(Text(MakeColourOrder(c.colours, random.Draw()), c.colours), c.order);
    EXPECT_EQ(random.asked, std::vector<int>{c.colours});
  }
}

TEST(AnswerLog, GrowsToHoldAnyAttempt) {
  AnswerLog log;
  EXPECT_EQ(log.Attempts(), 0);
  log.At(3) = Answer{1, 2};
  // Jumping from 3 to 40 makes the log grow past a gap; the earlier answer must survive the
  // growth.
  log.At(40) = Answer{4, 0};
  EXPECT_EQ(log.Attempts(), 40);
  EXPECT_EQ(log[3], (Answer{1, 2}));
  EXPECT_EQ(log[40], (Answer{4, 0}));
}

// The limit is 3 to the power 9, the list for 9 holes and 3 colours. With 5 holes, 7 colours make
// 16807 codes and pass, while 8 make 32768 and do not.
TEST(Strategy1Allows, TheSizesWithAtMost19683Codes) {
  // The largest colours allowed for each number of holes.
  const int largest[] = {0, 0, 10, 10, 10, 7, 5, 4, 3, 3, 2};
  for (int holes = MinHoles; holes <= MaxHoles; ++holes) {
    for (int colours = MinColours; colours <= MaxColours; ++colours) {
      EXPECT_EQ(Strategy1Allows(holes, colours), colours <= largest[holes])
          << holes << " holes, " << colours << " colours";
    }
  }
}

}  // namespace
