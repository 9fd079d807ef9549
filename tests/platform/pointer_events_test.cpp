// The real mouse's events as the window hosts keep them for the driver: every change in order at
// its place, inside the confinement, until the driver takes it or it is too old to be meant.
#include "platform/hosting/pointer_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Clock = PointerEvents::Clock;

Clock::time_point At(int ms) {
  return Clock::time_point{} + std::chrono::seconds(100) + std::chrono::milliseconds(ms);
}

std::string Text(const ButtonChange& change) {
  return std::string(change.down ? "down " : "up ") + std::to_string(change.button) + " at " +
         std::to_string(change.x) + "," + std::to_string(change.y);
}

// The changes the driver takes after a read at `ms`.
std::vector<std::string> Taken(PointerEvents& events, int ms) {
  events.Read(At(ms));
  std::vector<std::string> taken;
  ButtonChange change;
  while (events.Take(change)) taken.push_back(Text(change));
  return taken;
}

TEST(PointerEvents, KeepsEveryChangeInOrderAtItsPlaceUntilTheDriverTakesIt) {
  PointerEvents events;
  // A tap and a press that moves at once, both between two reads.
  events.ButtonChanged(LeftButton, true, 25, 410, At(0));
  events.ButtonChanged(LeftButton, false, 25, 410, At(0));
  events.ButtonChanged(RightButton, true, 100, 200, At(1));
  events.Moved(140, 190);
  EXPECT_EQ(events.ButtonsAstir(), LeftButton | RightButton);
  EXPECT_EQ(Taken(events, 2),
            (std::vector<std::string>{"down 1 at 25,410", "up 1 at 25,410", "down 2 at 100,200"}));
  const PointerState now = events.Read(At(3));
  EXPECT_EQ(now.x, 140);
  EXPECT_EQ(now.y, 190);
  EXPECT_EQ(now.buttons, RightButton);
  EXPECT_EQ(events.ButtonsAstir(), RightButton);
  EXPECT_TRUE(Taken(events, 4).empty());
}

TEST(PointerEvents, LetsGoOfAChangeTheDriverDidNotTakeForHalfASecondButKeepsItsButtons) {
  struct Case {
    int readAt;
    std::vector<std::string> taken;
  };
  const Case cases[] = {
      {500, {"down 1 at 30,40", "up 1 at 30,40", "down 1 at 30,40"}},
      {701, {"down 1 at 30,40"}},
      {1000, {}},
  };
  for (const Case& c : cases) {
    PointerEvents events;
    events.ButtonChanged(LeftButton, true, 30, 40, At(0));
    events.ButtonChanged(LeftButton, false, 30, 40, At(200));
    events.ButtonChanged(LeftButton, true, 30, 40, At(400));
    EXPECT_EQ(Taken(events, c.readAt), c.taken) << "read at " << c.readAt;
    EXPECT_EQ(events.Read(At(c.readAt)).buttons, LeftButton) << "read at " << c.readAt;
  }
}

TEST(PointerEvents, GivesEveryPlaceInsideTheConfinementAndMovesWaitingChangesWithThePointer) {
  PointerEvents events;
  events.Confine({10, 10, 629, 469});
  events.ButtonChanged(LeftButton, true, 700, -5, At(0));
  EXPECT_EQ(Taken(events, 0), (std::vector<std::string>{"down 1 at 629,10"}));
  events.ButtonChanged(LeftButton, false, 300, 300, At(100));
  events.Placed(100, 199);
  EXPECT_EQ(Taken(events, 101), (std::vector<std::string>{"up 1 at 100,199"}));
  const PointerState now = events.Read(At(102));
  EXPECT_EQ(now.x, 100);
  EXPECT_EQ(now.y, 199);
  // A confinement upside down or off the screen holds inside the screen.
  events.Confine({900, 500, -3, 400});
  const ScreenRect bounds = events.Bounds();
  EXPECT_EQ(bounds.left, 639);
  EXPECT_EQ(bounds.right, 639);
  EXPECT_EQ(bounds.top, 479);
  EXPECT_EQ(bounds.bottom, 479);
}

TEST(PointerEvents, HasNewsOnlyWhenAReadWouldGiveSomethingTheLastDidNot) {
  PointerEvents events;
  EXPECT_TRUE(events.HasNews());  // nothing read yet
  events.Read(At(0));
  EXPECT_FALSE(events.HasNews());
  events.Moved(1, 2);
  EXPECT_TRUE(events.HasNews());
  events.Read(At(1));
  EXPECT_FALSE(events.HasNews());
  events.ButtonChanged(LeftButton, true, 1, 2, At(2));
  events.ButtonChanged(LeftButton, false, 1, 2, At(2));
  events.Read(At(3));
  EXPECT_TRUE(events.HasNews()) << "two changes wait for the driver";
  EXPECT_EQ(Taken(events, 3).size(), 2u);
  EXPECT_FALSE(events.HasNews());
}

}  // namespace
