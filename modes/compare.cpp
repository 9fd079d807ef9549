// The compared strategies: both strategies on the same random secrets, timed and averaged.
#include "modes/compare.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "engine/average.h"
#include "engine/code.h"
#include "engine/strategy1.h"
#include "engine/strategy2.h"
#include "modes/strategy_board.h"
#include "mouse/mouse.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/time_of_day.h"
#include "screens/board.h"
#include "screens/comparison.h"
#include "screens/game_count.h"

namespace {

// Hundredths of a second from one reading of the clock to a later one. The clock starts again
// from 0 at midnight, so a run across it is counted on into the next day.
std::int32_t HundredthsBetween(TimeOfDay start, TimeOfDay end) {
  std::int32_t elapsed = HundredthsOfDay(end) - HundredthsOfDay(start);
  if (elapsed < 0) elapsed += HundredthsPerDay;
  return elapsed;
}

// A whole number in decimal, as std::to_string writes it, in a buffer of its own: the table
// gets five of them after every game.
class Decimal {
 public:
  explicit Decimal(std::int64_t value)
      : end_(std::to_chars(digits_, digits_ + sizeof digits_, value).ptr) {}
  operator std::string_view() const { return {digits_, static_cast<std::size_t>(end_ - digits_)}; }

 private:
  char digits_[24];
  char* end_;
};

}  // namespace

void UpdateComparison(std::int16_t game, std::int8_t tries1, std::int8_t tries2, std::int32_t time1,
                      std::int32_t time2, ComparisonSums& sums, ComparisonShown& shown) {
  sums.tries1 += tries1;
  sums.tries2 += tries2;
  sums.time1 += time1;
  sums.time2 += time2;
  ShowComparisonChanges(shown, AverageText(sums.tries1, game), AverageText(sums.tries2, game),
                        AverageText(sums.time1, game), AverageText(sums.time2, game),
                        Decimal(time1), Decimal(time2), Decimal(tries1), Decimal(tries2),
                        Decimal(game));
}

void CompareStrategies(const Session& session, GameSize size) {
  const int holes = size.holes;
  const int colours = size.colours;
  ComparisonSums sums;
  const std::int16_t count = AskGameCount(session, "How many", "games ?");
  const Board board = DrawComparisonScreen(size.holes, size.colours);
  // Each game rewrites only what changed of the table, which leaves the same picture.
  ComparisonShown shown;
  MouseShow();

  // Strategy 1 never looks at the mouse; strategy 2's search ends the program when the right
  // button is down at any of its nodes.
  BoardSearchHooks searchHooks;
  std::int16_t game = 0;
  std::optional<RightButtonEnds> rightButtonEnds(std::in_place);
  while (game < count && !StopButtonHit()) {
    ++game;
    const Code secret = MakeSecret(holes, colours, RandomBelow);

    TimeOfDay start = GetTime();
    const auto tries1 = static_cast<std::int8_t>(RunStrategy1(holes, colours, secret, RandomBelow));
    const std::int32_t time1 = HundredthsBetween(start, GetTime());

    start = GetTime();
    const auto tries2 =
        static_cast<std::int8_t>(RunStrategy2(holes, colours, secret, RandomBelow, &searchHooks));
    const std::int32_t time2 = HundredthsBetween(start, GetTime());

    ShowComparisonSecret(session, board, shown, secret);
    UpdateComparison(game, tries1, tries2, time1, time2, sums, shown);
  }
  rightButtonEnds.reset();

  MouseHide();
  Sound(700);
  Delay(10 * session.speedFactor);
  NoSound();
}
