// Once a game has started, neither strategy goes to the heap: not for a guess, not for a search.
#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <string>

#include "engine/strategy1.h"
#include "engine/strategy2.h"
#include "platform/random.h"
#include "support/codes.h"
#include "support/failing_allocator.h"

namespace {

// From the first answer on, every allocation fails: a strategy that asks for memory during the
// rest of its game throws.
struct NoAllocationAfterTheFirstAnswer : StrategyHooks {
  std::optional<FailAllocationsAbove> limit;
  void Turn(int attempt, const Code&, Answer) override {
    if (attempt == 1) limit.emplace(0);
  }
};

TEST(Strategies, AllocateNothingOnceAGameHasStarted) {
  if (!AllocationsCanFail()) GTEST_SKIP() << "the sanitizers' allocator cannot be made to fail";
  struct Case {
    int strategy;
    int holes;
    int colours;
  };
  // The tiny sizes, the light search's and the pruned search's, and strategy 1's largest list.
  const Case cases[] = {{1, 2, 2}, {1, 4, 6}, {1, 9, 3}, {2, 2, 2},
                        {2, 2, 3}, {2, 4, 6}, {2, 6, 8}, {2, 10, 10}};
  RandomGenerator random(8);
  const RandomDraw draw = [&](int n) { return random.Below(n); };
  for (const Case& c : cases) {
    for (int game = 0; game < 4; ++game) {
      const Code secret = MakeSecret(c.holes, c.colours, draw);
      const Code first = MakeSecret(c.holes, c.colours, draw);
      const ColourOrder order = MakeColourOrder(c.colours, draw);
      NoAllocationAfterTheFirstAnswer hooks;
      bool allocated = false;
      try {
        if (c.strategy == 1) {
          PlayStrategy1(c.holes, c.colours, secret, first, &hooks);
        } else {
          PlayStrategy2(c.holes, c.colours, secret, first, order, &hooks);
        }
      } catch (const std::bad_alloc&) {
        allocated = true;
      }
      hooks.limit.reset();
      EXPECT_FALSE(allocated) << "strategy " << c.strategy << ", " << c.holes << " holes, "
                              << c.colours << " colours, secret " << Text(secret, c.holes);
    }
  }
}

}  // namespace
