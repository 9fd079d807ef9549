// The mouse driver interface: counted show and hide, buttons, confinement, the cursors.
#include "mouse/mouse.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cursor_overlay.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "support/graphics.h"
#include "support/recording_host.h"

namespace {

// The fixture for the driver tests. The tests set the pointer straight in the recording host and
// read back from it what the driver did: the cursor, the confinements and the waiting flag of each
// read.
class MouseTest : public ::testing::Test {
 protected:
  // The driver and the host pointer are global and outlast a test, so both are set anew here. The
  // first test relies on this: it expects the cursor to be hidden before anything has shown it.
  void SetUp() override {
    SetHost(&host);
    OpenTestGraphics();
    ResetMouseDriver();
  }
  // The host is a member and dies with the fixture, so the global pointer to it is cleared first.
  void TearDown() override { SetHost(nullptr); }

  RecordingHost host;
};

// Counted in levels below the top, the cursor starts at 1. The calls show, show, hide, hide, show,
// show then take it to 0, 0, 1, 2, 1, 0, and it is visible only at 0.
TEST_F(MouseTest, ShowAndHideAreCountedAndTheCursorShowsOnlyAtTheTop) {
  EXPECT_FALSE(host.cursor.visible);
  MouseShow();
  EXPECT_TRUE(host.cursor.visible);
  // A show at the top changes nothing: one hide still hides.
  MouseShow();
  MouseHide();
  EXPECT_FALSE(host.cursor.visible);
  // Hidden twice needs two shows.
  MouseHide();
  MouseShow();
  EXPECT_FALSE(host.cursor.visible);
  MouseShow();
  EXPECT_TRUE(host.cursor.visible);
}

// Here the button state is written directly into the host's pointer, so the driver has to find
// each press and release by what a read returns.
TEST_F(MouseTest, ButtonUpLooksOnlyAtTheButtonsOfItsMask) {
  struct Case {
    int buttons;
    bool leftUp;
    bool rightUp;
  };
  const Case cases[] = {
      {0, true, true},
      {LeftButton, false, true},
      {RightButton, true, false},
      {LeftButton | RightButton, false, false},
  };
  // The rows run on one driver with no reset between them, so their order matters. The left button
  // is down in the second row and gone from the state in the third, where it must read as up again
  // at the first look.
  for (const Case& c : cases) {
    host.pointer.buttons = c.buttons;
    EXPECT_EQ(ButtonUp(1), c.leftUp) << "buttons " << c.buttons;
    EXPECT_EQ(ButtonUp(2), c.rightUp) << "buttons " << c.buttons;
    EXPECT_EQ(ButtonUpNow(2), c.rightUp) << "buttons " << c.buttons;
  }
}

TEST_F(MouseTest, EveryReadAsksTheDriverAndOnlyWaitingLoopsLetTheHostWait) {
  host.pointer = PointerState{321, 123, 0};
  EXPECT_EQ(MouseX(), 321);
  // The pointer changes between two reads: MouseY still gives 123, and the next MouseX gives 5
  // rather than a remembered 321.
  host.pointer.x = 5;
  EXPECT_EQ(MouseY(), 123);
  EXPECT_EQ(MouseX(), 5);
  ButtonUp(1);
  ButtonUpNow(1);
  // One entry for each call, in order: MouseX, MouseY and MouseX must not wait, ButtonUp may, and
  // ButtonUpNow must not. A change to how often a function reads, or to its flag, shows up here.
  EXPECT_EQ(host.reads, (std::vector<bool>{false, false, false, true, false}));
  // The block keeps what the driver returned.
  EXPECT_EQ(MouseRegs.ax, 3);
  EXPECT_EQ(MouseRegs.cx, 5);
  EXPECT_EQ(MouseRegs.dx, 123);
}

// A host whose buttons change between the driver's reads, as a real mouse's do: what the user
// does is handed to the driver at its next read, each change at its place.
class ChangingHost : public RecordingHost {
 public:
  // A button of 0 marks the entry as a move, and only then are its last two fields a place.
  void Move(int x, int y) { coming_.push_back({0, false, x, y}); }
  // With `reported` false the host gives only the buttons' state, as the headless runner does.
  void Change(int button, bool down, bool reported = true) {
    // For a button step the x field carries the reported flag and y is unused. The place is not
    // known yet: it is wherever the replay in ReadPointer has brought the pointer by then.
    coming_.push_back({button, down, reported ? 1 : 0, 0});
  }

  // Replays the queued steps in order, then lets the base class do the read on the final state.
  // After a move to (100, 200), a press, a release and a move to (300, 300), the pointer stands at
  // (300, 300) with no button down, while the two recorded changes both carry (100, 200). Only
  // those changes tell that there was a tap.
  PointerState ReadPointer(bool mayWait) override {
    for (const ButtonChange& step : coming_) {
      if (step.button == 0) {
        pointer.x = step.x;
        pointer.y = step.y;
        continue;
      }
      // The state follows every button step, reported or not; the other button's bit is kept.
      pointer.buttons = step.down ? pointer.buttons | step.button : pointer.buttons & ~step.button;
      if (step.x == 1) changes_.push_back({step.button, step.down, pointer.x, pointer.y});
    }
    // Emptied so that no step is replayed by a later read.
    coming_.clear();
    return RecordingHost::ReadPointer(mayWait);
  }
  // Hands out the reported changes oldest first, one a call, and leaves the argument alone when
  // there are none. Only ReadPointer fills the list, so a change cannot be taken before the read
  // that brings it.
  bool TakeButtonChange(ButtonChange& change) override {
    if (changes_.empty()) return false;
    change = changes_.front();
    changes_.erase(changes_.begin());
    return true;
  }

 private:
  // What the user has done since the last read.
  std::vector<ButtonChange> coming_;
  // Reported changes that the driver has not taken yet.
  std::vector<ButtonChange> changes_;
};

// One step of a case: what the user does before the program's next read, or a read of the
// program with what it must give.
struct Step {
  // The kinds down to LetGoLeft only queue something in the ChangingHost; the driver learns of it
  // when a later step reads. Waited reads nothing itself and judges the read before it, so it has
  // to follow a step that reads.
  enum Kind {
    Move,       // the pointer goes to (a, b)
    PressLeft,  // the user's button goes down or up where the pointer is
    ReleaseLeft,
    PressRight,
    ReleaseRight,
    HoldLeft,  // the button goes down or up, and the host tells only its state
    LetGoLeft,
    LeftUp,            // ButtonUp(1) gives a (1 true, 0 false)
    RightUp,           // ButtonUp(2) gives a
    LeftHeld,          // PressHeld(1) gives a
    LeftPress,         // PressX(1), PressY(1) give (a, b)
    LeftReleasePlace,  // ReleasePlace(1) is (a, b)
    TakeLeft,          // TakePress(1)
    Waited,            // the last read let the host wait (a 1) or not
  } kind;
  // Steps that need no values leave both at 0. Where a is a yes or no, it is compared with 1.
  int a = 0;
  int b = 0;
};

TEST_F(MouseTest, EveryPressIsShownOnceAtItsPlaceUntilTheProgramHasSeenItOver) {
  using S = Step;
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // In the first case the tap is over before the program looks, yet ButtonUp(1) must give false
  // and the press place must be (100, 200), not the pointer's (300, 300). This lasts until
  // PressHeld(1) gives false, which is how the program learns of the release. Only then is
  // ButtonUp(1) true, and PressX and PressY fall back to the pointer's place.
  const Case cases[] = {
      {"a tap between two reads is a press until the program waits for its release",
       {{S::Move, 100, 200},
        {S::PressLeft},
        {S::ReleaseLeft},
        {S::Move, 300, 300},
        {S::LeftUp, 0},
        {S::LeftPress, 100, 200},
        {S::LeftUp, 0},
        {S::LeftHeld, 0},
        {S::LeftReleasePlace, 100, 200},
        {S::LeftUp, 1},
        {S::LeftPress, 300, 300}}},
      {"a press held counts where it came, however many looks lead to where it is judged (the "
       "wait for a click, the title button's, the entry's at both buttons) and however long it "
       "is held",
       {{S::Move, 50, 60},
        {S::PressLeft},
        {S::LeftUp, 0},
        {S::Move, 70, 80},
        {S::LeftPress, 50, 60},
        {S::LeftUp, 0},
        {S::RightUp, 1},
        {S::LeftUp, 0},
        {S::LeftPress, 50, 60},
        {S::LeftUp, 0},
        {S::LeftPress, 50, 60},
        {S::LeftHeld, 1},
        {S::LeftPress, 50, 60},
        {S::Move, 90, 95},
        {S::ReleaseLeft},
        {S::LeftHeld, 0},
        {S::LeftReleasePlace, 90, 95},
        {S::LeftUp, 1}}},
      {"a press that moved on before any read counts where it came, even once it is over",
       {{S::Move, 25, 410},
        {S::PressLeft},
        {S::Move, 65, 400},
        {S::LeftUp, 0},
        {S::LeftPress, 25, 410},
        {S::Move, 325, 420},
        {S::ReleaseLeft},
        {S::LeftPress, 25, 410},
        {S::LeftHeld, 0},
        {S::LeftReleasePlace, 325, 420},
        {S::LeftPress, 325, 420}}},
      {"two taps between two reads are shown one after the other",
       {{S::Move, 10, 10},
        {S::PressLeft},
        {S::ReleaseLeft},
        {S::Move, 20, 20},
        {S::PressLeft},
        {S::ReleaseLeft},
        {S::LeftUp, 0},
        {S::LeftPress, 10, 10},
        {S::LeftHeld, 0},
        {S::LeftUp, 0},
        {S::LeftPress, 20, 20},
        {S::LeftHeld, 0},
        {S::LeftUp, 1}}},
      {"a press released along with a new tap: the press is over, the tap waits",
       {{S::Move, 10, 10},
        {S::PressLeft},
        {S::LeftUp, 0},
        {S::ReleaseLeft},
        {S::Move, 30, 30},
        {S::PressLeft},
        {S::ReleaseLeft},
        {S::LeftHeld, 0},
        {S::LeftReleasePlace, 10, 10},
        {S::LeftUp, 0},
        {S::LeftPress, 30, 30}}},
      {"a press that came and went while the program read the other button is let go by a read "
       "of the other button after it ended",
       {{S::PressLeft},
        {S::RightUp, 1},
        {S::ReleaseLeft},
        {S::RightUp, 1},
        {S::RightUp, 1},
        {S::LeftUp, 1}}},
      {"a press the program is done with is over with its release, a tap at once",
       {{S::PressLeft},
        {S::LeftUp, 0},
        {S::TakeLeft},
        {S::LeftUp, 0},
        {S::ReleaseLeft},
        {S::LeftUp, 1},
        {S::PressLeft},
        {S::ReleaseLeft},
        {S::LeftUp, 0},
        {S::TakeLeft},
        {S::LeftUp, 1}}},
      {"a press found in the state of a read is over with its release, as the state shows it",
       {{S::Move, 5, 6},
        {S::HoldLeft},
        {S::LeftUp, 0},
        {S::LeftPress, 5, 6},
        {S::LetGoLeft},
        {S::LeftUp, 1},
        {S::HoldLeft},
        {S::RightUp, 1},
        {S::LetGoLeft},
        {S::LeftUp, 1}}},
      {"taps of both buttons at once: each is shown to the next read of its own button, and let "
       "go by a read of the other one after that",
       {{S::PressRight},
        {S::ReleaseRight},
        {S::PressLeft},
        {S::ReleaseLeft},
        {S::LeftUp, 0},
        {S::RightUp, 0},
        {S::LeftUp, 1},
        {S::RightUp, 1}}},
      {"a tap the program does not look for is let go by the next read of the other button",
       {{S::PressLeft}, {S::ReleaseLeft}, {S::RightUp, 1}, {S::RightUp, 1}, {S::LeftUp, 1}}},
      {"a tap one look took in is answered at once by the next look that waits, and the wait for "
       "its release does not wait",
       {{S::LeftUp, 1},
        {S::Waited, 1},
        {S::PressLeft},
        {S::ReleaseLeft},
        {S::LeftUp, 0},
        {S::Waited, 1},
        {S::LeftUp, 0},
        {S::Waited, 0},
        {S::LeftHeld, 0},
        {S::Waited, 0},
        {S::LeftUp, 1},
        {S::Waited, 1}}},
      {"a tap a look at the pointer's place took in is answered at once",
       {{S::LeftUp, 1},
        {S::Move, 7, 8},
        {S::PressLeft},
        {S::ReleaseLeft},
        {S::LeftPress, 7, 8},
        {S::LeftUp, 0},
        {S::Waited, 0},
        {S::LeftUp, 0},
        {S::Waited, 1}}},
      {"a press found in the state of a read does not stop the next wait",
       {{S::LeftUp, 1},
        {S::HoldLeft},
        {S::LeftUp, 0},
        {S::Waited, 1},
        {S::LeftHeld, 1},
        {S::Waited, 1},
        {S::LetGoLeft},
        {S::LeftHeld, 0},
        {S::Waited, 1}}},
  };
  for (const Case& c : cases) {
    ResetMouseDriver();
    ChangingHost changing;
    SetHost(&changing);
    int index = 0;
    for (const Step& step : c.steps) {
      // Steps are numbered from 1 within their case, so a failure names the entry of the table.
      const std::string at = std::string(c.what) + ", step " + std::to_string(++index);
      switch (step.kind) {
        case S::Move:
          changing.Move(step.a, step.b);
          break;
        case S::PressLeft:
        case S::ReleaseLeft:
          changing.Change(LeftButton, step.kind == S::PressLeft);
          break;
        case S::PressRight:
        case S::ReleaseRight:
          changing.Change(RightButton, step.kind == S::PressRight);
          break;
        case S::HoldLeft:
        case S::LetGoLeft:
          // With false no change is recorded, and the driver can find this press only in the state
          // that a read returns.
          changing.Change(LeftButton, step.kind == S::HoldLeft, false);
          break;
        case S::LeftUp:
          EXPECT_EQ(ButtonUp(LeftButtonMask), step.a == 1) << at;
          break;
        case S::RightUp:
          EXPECT_EQ(ButtonUp(RightButtonMask), step.a == 1) << at;
          break;
        case S::LeftHeld:
          EXPECT_EQ(PressHeld(LeftButtonMask), step.a == 1) << at;
          break;
        case S::LeftPress: {
          // The place is asked for in two calls, and both must speak of the same press, even when
          // the first of them is the look that takes the press in.
          const int x = PressX(LeftButtonMask);
          const int y = PressY(LeftButtonMask);
          EXPECT_EQ(x, step.a) << at;
          EXPECT_EQ(y, step.b) << at;
          break;
        }
        case S::TakeLeft:
          TakePress(LeftButtonMask);
          break;
        case S::Waited:
          // An assertion that ends the test, as back() on an empty vector is undefined.
          ASSERT_FALSE(changing.reads.empty()) << at;
          // The last entry is the flag of the latest read. In the case of a tap one look took in,
          // the look that meets the tap was still free to wait (1). The next ButtonUp and the
          // PressHeld have their answer already and must not wait (0, 0). With the tap over, the
          // following look may wait again (1).
          EXPECT_EQ(changing.reads.back(), step.a == 1) << at;
          break;
        case S::LeftReleasePlace: {
          const MousePoint place = ReleasePlace(LeftButtonMask);
          EXPECT_EQ(place.x, step.a) << at;
          EXPECT_EQ(place.y, step.b) << at;
          break;
        }
      }
    }
  }
  SetHost(&host);
}

TEST_F(MouseTest, MouseWindowSetsTheHorizontalThenTheVerticalRange) {
  MouseWindow(79, 159, 119, 239);
  // One confinement for each range, so only the second has all four sides as asked.
  ASSERT_EQ(host.confinements.size(), 2u);
  const ScreenRect area = host.confinements.back();
  EXPECT_EQ(area.left, 79);
  EXPECT_EQ(area.top, 159);
  EXPECT_EQ(area.right, 119);
  EXPECT_EQ(area.bottom, 239);
  // The registers are left from the second call, the one for the vertical range: cx and dx hold
  // its ends, 159 and 239.
  EXPECT_EQ(MouseRegs.ax, 8);
  EXPECT_EQ(MouseRegs.cx, 159);
  EXPECT_EQ(MouseRegs.dx, 239);
  // The driver puts the smaller end of a range first.
  MouseWindow(550, 390, 90, 90);
  // The arguments are left, top, right, bottom, so 550 and 90 are the horizontal ends and 390 and
  // 90 the vertical ones, both given backwards.
  EXPECT_EQ(host.confinements.back().left, 90);
  EXPECT_EQ(host.confinements.back().right, 550);
  EXPECT_EQ(host.confinements.back().top, 90);
  EXPECT_EQ(host.confinements.back().bottom, 390);
}

TEST_F(MouseTest, MouseMoveToMovesThePointer) {
  MouseMoveTo(100, 199);
  // Checked in the host and not through MouseX, which shows that the move reached the host.
  EXPECT_EQ(host.pointer.x, 100);
  EXPECT_EQ(host.pointer.y, 199);
  EXPECT_EQ(MouseRegs.ax, 4);
}

TEST_F(MouseTest, SelectorsSetColour15AndInstallTheirShapeAndHotSpot) {
  struct Case {
    const char* name;
    void (*select)();
    const CursorShape* shape;
    int hotX;
    int hotY;
    int colour15;  // -1: left as it was
  };
  const Case cases[] = {
      {"arrow", UseArrowCursor, &ArrowShape, 0, 0, 19},
      {"hourglass", UseHourglassCursor, &HourglassShape, 8, 7, 62},
      {"hand", UseHandCursor, &HandShape, 4, 0, 46},
      {"right key", UseRightKeyCursor, &RightKeyShape, 7, 7, 52},
      {"mouse icon", UseMouseIconCursor, &MouseIconShape, 7, 7, -1},
  };
  for (const Case& c : cases) {
    // 33 is none of the colours in the table, so a selector that leaves entry 15 alone can be told
    // from one that sets it.
    SetPalette(15, 33);
    c.select();
    EXPECT_EQ(host.cursor.shape, *c.shape) << c.name;
    EXPECT_EQ(host.cursor.hotX, c.hotX) << c.name;
    EXPECT_EQ(host.cursor.hotY, c.hotY) << c.name;
    EXPECT_EQ(TheScreen().palette[15], c.colour15 < 0 ? 33 : c.colour15) << c.name;
  }
  // The mouse icon after the hand shows in the hand's light orange.
  UseHandCursor();
  UseMouseIconCursor();
  EXPECT_EQ(TheScreen().palette[15], 46);
  EXPECT_EQ(host.cursor.shape, MouseIconShape);
}

// How a shape looks over a screen of colour 3: B black, W colour 15, . the screen.
std::vector<std::string> Look(const CursorShape& shape) {
  // 3 differs from both 0 and 15, and inverted it becomes 12, so a pixel that inverts the screen
  // would show as '?' and fail the comparison.
  ScreenIndices indices;
  indices.fill(3);
  CursorOverlay cursor;
  cursor.shape = shape;
  cursor.visible = true;
  ComposeCursor(indices, cursor, 0, 0);
  std::vector<std::string> rows;
  for (int y = 0; y < 16; ++y) {
    std::string row;
    for (int x = 0; x < 16; ++x) {
      const int c = indices[y * ScreenWidth + x];
      row += c == 0 ? 'B' : c == 15 ? 'W' : c == 3 ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// Each picture is compared whole, 16 rows of 16 letters, so one wrong bit in either mask of a
// shape changes a letter.
TEST(CursorShapes, LookAsDrawn) {
  EXPECT_EQ(Look(MouseIconShape),
            (std::vector<std::string>{
                "....BBBBBBBB....", "...BWWWWBBBBB...", "...BWWWWBBBBB...", "...BWWWWBBBBB...",
                "...BBBBBBBBBB...", "...BWWWWWWWWB...", "...BWWWWWWWWB...", "...BWWWWWWWWB...",
                "...BWWWWWWWWB...", "...BWWWWWWWWB...", "...BWWWWWWWWB...", "...BWWWWWWWWB...",
                "...BWWWWWWWWB...", "...BWWWWWWWWB...", "....BBWWWWBB....", "......BBBB......"}));
  EXPECT_EQ(Look(ArrowShape),
            (std::vector<std::string>{
                "BBB.............", "BWWBBB..........", "BWWWWWBB........", ".BWBBWWWBB......",
                ".BWB.BWWWWBB....", ".BWWB.BBWWWWBB..", "..BWWB..BBWWWWB.", "..BWWB....BBBWWB",
                "...BWWB......BWB", "...BWWB...BBBWB.", "....BWWB.BWWWB..", "....BWWB.BWWWWB.",
                ".....BWB.BWWWWWB", ".....BWWBWBWWWWB", "......BWWB.BWWB.", ".......BB...BB.."}));
  EXPECT_EQ(Look(HourglassShape),
            (std::vector<std::string>{
                "...BBBBBBBBBBB..", "...BWWWWWWWWWB..", "...BWBBBBBBBWB..", "...BWBBBBBBBWB..",
                "....BWBBBBBWB...", ".....BWBBBWB....", "......BWBWB.....", ".......BWB......",
                ".......BWB......", "......BWBWB.....", ".....BWBBBWB....", "....BWBBWBBWB...",
                "...BWBBWWWBBWB..", "...BWBWWWWWBWB..", "...BWWWWWWWWWB..", "...BBBBBBBBBBB.."}));
  EXPECT_EQ(Look(HandShape),
            (std::vector<std::string>{
                "....BB..........", "...BWWB.........", "...BWWB.........", "...BWWB.........",
                "...BWWBBB.BB.BB.", "...BWWBWWBWWBWWB", "BBBBWWBWWBWWBWWB", "BWWBWWBWWBWWBWWB",
                "BWWBWWWWWWWWWWWB", "BWWBWWWWWWWWWWWB", "BWWWWWWWWWWWWWWB", ".BWWWWWWWWWWWWWB",
                "..BWWWWWWWWWWWB.", "...BWWWWWWWWWWB.", "...BWWWWWWWWWWB.", "...BBBBBBBBBBBB."}));
  EXPECT_EQ(Look(RightKeyShape),
            (std::vector<std::string>{
                "................", "BBBBB...BBB..BBB", "BWWWWB..BWB..BWB", "BWBBBWB.BWB..BWB",
                "BWB..BWB.BWBBWB.", "BWB...BWBBWBBWB.", "BWB...BWB.BWWB..", "BWB...BWB.BWWB..",
                "BWB...BWB.BWWB..", "BWB...BWB.BWWB..", "BWB...BWBBWBBWB.", "BWB..BWB.BWBBWB.",
                "BWBBBWB.BWB..BWB", "BWWWWB..BWB..BWB", "BBBBB...BBB..BBB", "................"}));
}

// For each pixel the screen's colour is kept where the screen mask has a 1 and becomes 0
// elsewhere, then all four colour bits are flipped where the cursor mask has a 1. Over colour 6
// the four pairs of bits give 0, 15, 6 and 9.
TEST(CursorOverlay, CombinesTheMasksOverEveryColourBit) {
  // One row of four pixels: screen mask 0011, cursor mask 0101 from the left.
  CursorOverlay cursor;
  // Words 0 to 15 are the screen mask and 16 to 31 the cursor mask, one word a row, with the
  // highest bit as the leftmost column.
  cursor.shape.fill(0);
  cursor.shape[0] = 0x3000;   // screen mask bits for columns 2 and 3
  cursor.shape[16] = 0x5000;  // cursor mask bits for columns 1 and 3
  for (int row = 1; row < 16; ++row) cursor.shape[row] = 0xFFFF;
  // Columns 4 to 15 keep the screen too, making the word 0x3FFF; without this they would be black
  // and the check of column 14 would fail.
  cursor.shape[0] |= 0x0FFF;
  cursor.visible = true;
  ScreenIndices indices;
  indices.fill(6);
  ComposeCursor(indices, cursor, 10, 20);
  EXPECT_EQ(indices[20 * ScreenWidth + 10], 0);       // 0, 0: black
  EXPECT_EQ(indices[20 * ScreenWidth + 11], 15);      // 0, 1: colour 15
  EXPECT_EQ(indices[20 * ScreenWidth + 12], 6);       // 1, 0: the screen
  EXPECT_EQ(indices[20 * ScreenWidth + 13], 6 ^ 15);  // 1, 1: the screen inverted
  // The pixel just right of the four and the one below the first are untouched.
  EXPECT_EQ(indices[20 * ScreenWidth + 14], 6);
  EXPECT_EQ(indices[21 * ScreenWidth + 10], 6);
}

TEST(CursorOverlay, PutsTheHotSpotAtThePointerAndClipsAtTheEdges) {
  CursorOverlay cursor;
  cursor.shape.fill(0);  // all black
  cursor.hotX = 4;
  cursor.hotY = 0;
  cursor.visible = true;
  ScreenIndices indices;
  indices.fill(6);
  // The shape's corner lands at (2 - 4, 470 - 0), so it covers columns -2 to 13 and rows 470 to
  // 485. What is left on the screen is columns 0 to 13 of rows 470 to 479.
  ComposeCursor(indices, cursor, 2, 470);
  EXPECT_EQ(indices[470 * ScreenWidth + 0], 0);  // the shape's column 2
  EXPECT_EQ(indices[479 * ScreenWidth + 13], 0);
  EXPECT_EQ(indices[479 * ScreenWidth + 14], 6);
  EXPECT_EQ(indices[469 * ScreenWidth + 0], 6);
  cursor.visible = false;
  // Filled again, or the black of the first drawing would still be there and hide whether the
  // invisible cursor drew anything.
  indices.fill(6);
  ComposeCursor(indices, cursor, 2, 470);
  EXPECT_EQ(indices[470 * ScreenWidth + 2], 6);
}

}  // namespace
