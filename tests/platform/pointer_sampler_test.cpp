// The mouse a moment at a time: what each read of the buttons and of the position sees of a real
// mouse's events, however short a click and however quick a move after a press.
#include "platform/hosting/pointer_sampler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Time = PointerSampler::Clock::time_point;
using std::chrono::milliseconds;

// The added 1000 ms keeps the times of the cases away from the clock's epoch, which is the value
// of a time point nobody has set.
Time At(int ms) {
  return Time{} + milliseconds(1000 + ms);
}

// One step of a case: something the mouse does, or a read of the program with what it must see.
struct Step {
  // Press and Release are those of the left button. Place is the program moving the pointer, as
  // against Move, which is the mouse.
  enum Kind { Move, Press, Release, PressRight, ReadButtons, ReadPosition, Place } kind;
  int ms;  // when it happens
  int x = 0;
  int y = 0;
  int buttons = 0;  // what a read must see
};

Step Move(int ms, int x, int y) {
  return {Step::Move, ms, x, y};
}
Step Press(int ms, int x, int y) {
  return {Step::Press, ms, x, y};
}
Step Release(int ms, int x, int y) {
  return {Step::Release, ms, x, y};
}
Step PressRight(int ms, int x, int y) {
  return {Step::PressRight, ms, x, y};
}
// The buttons come before the place: Buttons(3, 1, 25, 410) is a read at 3 ms that must see the
// left button down at 25,410.
Step Buttons(int ms, int buttons, int x, int y) {
  return {Step::ReadButtons, ms, x, y, buttons};
}
Step Position(int ms, int x, int y) {
  return {Step::ReadPosition, ms, x, y};
}
Step Place(int ms, int x, int y) {
  return {Step::Place, ms, x, y};
}

// Runs one case on a sampler of its own, so nothing queued or held passes from case to case. The
// steps go in as listed; the times are handed over and never waited for.
void Play(const std::string& name, const std::vector<Step>& steps) {
  PointerSampler sampler;
  int number = 0;
  for (const Step& step : steps) {
    // Counted from 1 and over all steps, moves included, so the number in a failure is the place
    // in the case's list.
    ++number;
    const std::string where = name + ", step " + std::to_string(number);
    switch (step.kind) {
      case Step::Move:
        // Moved and Placed take no time, so the ms of these steps only tells the reader when they
        // happen.
        sampler.Moved(step.x, step.y);
        break;
      case Step::Press:
      case Step::Release:
        sampler.ButtonChanged(LeftButton, step.kind == Step::Press, step.x, step.y, At(step.ms));
        break;
      case Step::PressRight:
        sampler.ButtonChanged(RightButton, true, step.x, step.y, At(step.ms));
        break;
      case Step::Place:
        sampler.Placed(step.x, step.y);
        break;
      case Step::ReadButtons: {
        // Read once and kept: reads count towards the end of a press, so a second call here would
        // change what later steps see.
        const PointerState seen = sampler.ReadButtons(At(step.ms));
        EXPECT_EQ(seen.buttons, step.buttons) << where;
        EXPECT_EQ(seen.x, step.x) << where;
        EXPECT_EQ(seen.y, step.y) << where;
        break;
      }
      case Step::ReadPosition: {
        // The buttons are not compared, since a Position step does not say what they should be.
        const PointerState seen = sampler.ReadPosition(At(step.ms));
        EXPECT_EQ(seen.x, step.x) << where;
        EXPECT_EQ(seen.y, step.y) << where;
        break;
      }
    }
  }
}

TEST(PointerSampler, ShowsEveryPressAndReleaseAsMomentsOfTheirOwn) {
  struct Case {
    std::string name;
    std::vector<Step> steps;
  };
  // A press is held until five reads of the buttons have seen it and 30 ms have passed since the
  // first of them. In the first case the reads at 1, 2, 20, 31 and 32 see it down: by 31 the time
  // is over but only four reads are done, so the button is up at 33. In the second six reads come
  // by 30 ms, and the time alone keeps it down until 31. Reads of the position do not count: after
  // the press at 25,410 the fifth read of the buttons is at 105, and the position moves on at 110.
  const std::vector<Case> cases = {
      {"a tap, press and release in the same instant, is down for five reads and 30 ms",
       {Move(0, 10, 10), Buttons(0, 0, 10, 10), Press(0, 10, 10), Release(0, 10, 10),
        Buttons(1, 1, 10, 10), Buttons(2, 1, 10, 10), Buttons(20, 1, 10, 10),
        Buttons(31, 1, 10, 10), Buttons(32, 1, 10, 10), Buttons(33, 0, 10, 10),
        Buttons(34, 0, 10, 10)}},
      {"however fast the reads come, the press lasts 30 ms",
       {Move(0, 10, 10), Buttons(0, 0, 10, 10), Press(0, 10, 10), Release(0, 10, 10),
        Buttons(1, 1, 10, 10), Buttons(1, 1, 10, 10), Buttons(1, 1, 10, 10), Buttons(1, 1, 10, 10),
        Buttons(1, 1, 10, 10), Buttons(30, 1, 10, 10), Buttons(31, 0, 10, 10)}},
      {"the reads that judge where a tap was see where it was, the button still down after",
       {Move(0, 10, 10), Buttons(0, 0, 10, 10), Move(5, 50, 60), Press(5, 50, 60),
        Release(5, 50, 60), Move(5, 300, 300), Position(6, 50, 60), Position(6, 50, 60),
        Buttons(6, 1, 50, 60), Position(7, 50, 60), Buttons(7, 1, 50, 60)}},
      {"a press and a move at once: the position of the press while it is held, however slowly "
       "the reads come, then the mouse",
       {Move(0, 25, 410), Buttons(0, 0, 25, 410), Press(1, 25, 410), Move(2, 65, 380),
        Buttons(3, 1, 25, 410), Position(3, 25, 410), Position(20, 25, 410),
        Buttons(25, 1, 25, 410), Position(80, 25, 410), Buttons(90, 1, 25, 410),
        Buttons(100, 1, 25, 410), Position(102, 25, 410), Buttons(105, 1, 25, 410),
        Position(110, 65, 380), Buttons(111, 1, 65, 380)}},
      {"a move and a release at once, while dragging: the pointer arrives before the release",
       {Move(0, 25, 410), Buttons(0, 0, 25, 410), Press(0, 25, 410), Buttons(0, 1, 25, 410),
        Buttons(40, 1, 25, 410), Buttons(41, 1, 25, 410), Buttons(42, 1, 25, 410),
        Buttons(43, 1, 25, 410), Move(50, 300, 90), Release(50, 300, 90), Buttons(51, 1, 300, 90),
        Buttons(52, 1, 300, 90), Buttons(53, 0, 300, 90)}},
      {"a read of the position moves no further than the next change",
       {Move(0, 10, 10), Press(0, 100, 100), Release(0, 100, 100), Move(1, 200, 200),
        Position(5, 100, 100), Position(100, 100, 100)}},
      {"with nothing queued, both reads follow the mouse",
       {Move(0, 10, 10), Buttons(0, 0, 10, 10), Move(1, 11, 12), Position(1, 11, 12),
        Buttons(2, 0, 11, 12)}},
      {"after a release the position follows the mouse once its 30 ms are over, reads or not",
       {Move(0, 10, 10), Buttons(0, 0, 10, 10), Press(0, 10, 10), Buttons(0, 1, 10, 10),
        Buttons(1, 1, 10, 10), Buttons(2, 1, 10, 10), Buttons(3, 1, 10, 10), Buttons(4, 1, 10, 10),
        Release(40, 10, 10), Buttons(41, 0, 10, 10), Move(42, 50, 50), Position(60, 10, 10),
        Position(71, 50, 50)}},
      {"a change nobody read for half a second is forgotten",
       {Move(0, 10, 10), Press(0, 10, 10), Release(0, 10, 10), Buttons(501, 0, 10, 10)}},
      {"a release not read in time still ends its press: the next tap is a press of its own",
       {Move(0, 10, 10), Buttons(0, 0, 10, 10), Press(0, 25, 355), Release(0, 25, 355),
        Buttons(1, 0, 25, 355), Buttons(2, 0, 25, 355), Buttons(3, 1, 25, 355),
        Buttons(4, 1, 25, 355), Press(620, 287, 50), Release(620, 287, 50),
        Buttons(621, 1, 25, 355), Buttons(622, 1, 25, 355), Buttons(623, 1, 25, 355),
        Buttons(624, 0, 287, 50), Buttons(625, 0, 287, 50), Buttons(626, 1, 287, 50),
        Buttons(627, 1, 287, 50)}},
      {"a right press after two taps of the left is reached by reads of any button",
       {Move(0, 10, 10), Buttons(0, 0, 10, 10), Press(0, 10, 10), Release(0, 10, 10),
        Press(0, 10, 10), Release(0, 10, 10), PressRight(0, 10, 10),
        // The first tap: five reads and 30 ms down, then up.
        Buttons(1, 1, 10, 10), Buttons(2, 1, 10, 10), Buttons(3, 1, 10, 10), Buttons(4, 1, 10, 10),
        Buttons(5, 1, 10, 10), Buttons(31, 0, 10, 10), Buttons(32, 0, 10, 10),
        // The second.
        Buttons(62, 1, 10, 10), Buttons(63, 1, 10, 10), Buttons(64, 1, 10, 10),
        Buttons(65, 1, 10, 10), Buttons(66, 1, 10, 10), Buttons(93, 0, 10, 10),
        Buttons(94, 0, 10, 10),
        // The right button.
        Buttons(124, 2, 10, 10)}},
      {"the pointer first arrives where a change happened, the buttons as they were",
       {Move(0, 10, 10), Buttons(0, 0, 10, 10), Press(1, 90, 90), Buttons(2, 0, 90, 90),
        Buttons(3, 0, 90, 90), Buttons(4, 1, 90, 90)}},
      {"a press before the program places the pointer is seen where it was placed",
       {Move(0, 10, 10), Press(0, 10, 10), Place(1, 320, 90), Position(2, 320, 90),
        Buttons(2, 1, 320, 90)}},
  };
  // A release needs its 30 ms but no number of reads: seen at 41, it holds the position at 60 and
  // lets it go at 71. Where a change happens away from the pointer, two reads of the buttons see
  // the new place with the old buttons before the change shows, as at 2 and 3 for the press at
  // 90,90. In the case with the tap at 620 the first press has had two reads by 4; 621 to 623
  // complete the five, and 624 and 625 see the button up at the new place.
  for (const Case& c : cases) Play(c.name, c.steps);
}

TEST(PointerSampler, KeepsEveryAnswerInsideTheConfinement) {
  PointerSampler sampler;
  sampler.Confine({79, 159, 119, 239});
  // Beyond the right edge and above the top, so each coordinate is brought to its nearest limit by
  // itself: 119 and 159.
  sampler.Moved(500, 20);
  const PointerState position = sampler.ReadPosition(At(0));
  EXPECT_EQ(position.x, 119);
  EXPECT_EQ(position.y, 159);
  sampler.ButtonChanged(LeftButton, true, -40, 900, At(1));
  const PointerState buttons = sampler.ReadButtons(At(2));
  EXPECT_EQ(buttons.x, 79);
  EXPECT_EQ(buttons.y, 239);
  // The place without a read is held inside as well.
  EXPECT_EQ(sampler.Live().x, 79);
  // A range given backwards or off the screen still holds the pointer on the screen.
  sampler.Confine({700, -5, 650, -9});
  // Both x limits lie right of the screen and both y limits above it, so the range shrinks to its
  // corner at 639,0.
  EXPECT_EQ(sampler.ReadPosition(At(100)).x, 639);
  EXPECT_EQ(sampler.ReadPosition(At(100)).y, 0);
}

TEST(PointerSampler, HasNewsOnlyWhenAReadWouldShowSomethingElse) {
  PointerSampler sampler;
  sampler.Confine({0, 0, 100, 100});
  EXPECT_FALSE(sampler.HasNews(At(0)));
  // Moves beyond the confinement that change nothing the program can see are no news.
  sampler.Moved(300, 50);
  sampler.ReadButtons(At(0));
  // 300 and 400 both end at 100, the place the last read gave.
  sampler.Moved(400, 50);
  EXPECT_FALSE(sampler.HasNews(At(1)));
  sampler.Moved(40, 50);
  EXPECT_TRUE(sampler.HasNews(At(1)));
  sampler.ReadButtons(At(1));
  sampler.ButtonChanged(LeftButton, true, 40, 50, At(2));
  sampler.ButtonChanged(LeftButton, false, 40, 50, At(2));
  // The press counts as news although the pointer has not moved.
  EXPECT_TRUE(sampler.HasNews(At(2)));
  sampler.ReadButtons(At(3));
  // The press is held: a waiting program may sleep until the hold is over.
  EXPECT_FALSE(sampler.HasNews(At(4)));
  // The press was first seen at 3, so its 30 ms end at 33. Only one read has seen it, not five,
  // yet there is news: the missing reads can come only from a program that has been woken.
  EXPECT_TRUE(sampler.HasNews(At(40)));
}

}  // namespace
