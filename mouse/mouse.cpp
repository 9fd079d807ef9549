// The mouse driver over the host: the driver's functions emulated on the host's pointer, and the
// module's operations on them.
#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/host.h"

MouseRegisters MouseRegs{};

namespace {

// The segment that the driver's far references to cursor shapes carry; the offset is the shape's
// place in the table of shapes handed over so far.
constexpr std::uint16_t ShapeSegment = 0x4D43;

// A press of a button, from the change that brought it until the program is done with it.
struct Press {
  std::uint32_t id = 0;
  MousePoint place;  // where the button went down
  MousePoint releasePlace;
  bool released = false;
  // Reported by the host as it came (between two reads), rather than found down at a read: it is
  // kept, released or not, until the program is done with it.
  bool reported = false;
  // A read of its button found it: it is the program's until it is done with it.
  bool seen = false;
  // The program is done with it (TakePress): it is over once released.
  bool taken = false;
  std::uint64_t releasedAt = 0;  // the read whose changes released it
};

// What the driver keeps of one button: the presses not over, oldest first. Only the last can be
// held; the others came and went before the program was done with them.
struct ButtonPresses {
  static constexpr std::size_t Most = 8;
  std::array<Press, Most> presses{};
  std::size_t count = 0;
  // The press a read of this button last found, until the program has seen it over; kept when it
  // is no longer among the presses, so that its place is still known.
  bool hasShown = false;
  Press shown;
  MousePoint releasePlace;  // of the last press that is over

  // A press kept or shown: a look at the button still has something to do with it.
  bool Busy() const { return count > 0 || hasShown; }

  Press* Held() {
    return count > 0 && !presses[count - 1].released ? &presses[count - 1] : nullptr;
  }
  Press* Find(std::uint32_t id) {
    for (std::size_t i = 0; i < count; ++i) {
      if (presses[i].id == id) return &presses[i];
    }
    return nullptr;
  }
  // The press shown as it stands now.
  const Press* Shown() {
    if (!hasShown) return nullptr;
    if (const Press* kept = Find(shown.id)) shown = *kept;
    return &shown;
  }
  void Show(const Press& press) {
    hasShown = true;
    shown = press;
  }
  void Add(const Press& press) {
    if (count == Most) Remove(&presses[0]);
    presses[count++] = press;
  }
  void Remove(const Press* press) {
    if (hasShown && shown.id == press->id) shown = *press;
    const auto at = static_cast<std::size_t>(press - presses.data());
    for (std::size_t i = at + 1; i < count; ++i) presses[i - 1] = presses[i];
    --count;
  }
  // A press ends.
  void Over(const Press* press) {
    releasePlace = press->releasePlace;
    Remove(press);
  }
};

struct MouseDriver {
  MouseDriver() { cursor.shape = ArrowShape; }

  // No button down, no press kept, none shown: a look at the buttons finds nothing to do.
  bool Idle() const { return down == 0 && !buttons[0].Busy() && !buttons[1].Busy(); }

  // Show and hide are counted: the cursor shows at 0, and a show never raises it above 0.
  int visibility = -1;
  CursorOverlay cursor;
  ScreenRect range{0, 0, ScreenWidth - 1, ScreenHeight - 1};
  std::vector<const CursorShape*> shapes;

  // The pointer as the host last gave it, and each button's presses.
  MousePoint pointer;
  int down = 0;  // LeftButton, RightButton
  std::array<ButtonPresses, 2> buttons;
  std::uint32_t lastId = 0;
  std::uint64_t reads = 0;
  // Counts the changes the host reported, and what it stood at when a read that waits last
  // began: a read that waits lets the host wait only when no change came since then, so that a
  // press another look took in is answered at once.
  std::uint64_t reported = 0;
  std::uint64_t reportedAtWait = 0;
};

inline MouseDriver& Driver() {
  static MouseDriver driver;
  return driver;
}

void ShowCursorOnHost() {
  MouseDriver& driver = Driver();
  driver.cursor.visible = driver.visibility == 0;
  TheHost().SetCursor(driver.cursor);
}

std::uint16_t ShapeOffset(const CursorShape* shape) {
  std::vector<const CursorShape*>& shapes = Driver().shapes;
  auto found = std::find(shapes.begin(), shapes.end(), shape);
  if (found == shapes.end()) found = shapes.insert(shapes.end(), shape);
  return static_cast<std::uint16_t>(found - shapes.begin());
}

const CursorShape* ShapeAt(std::uint16_t segment, std::uint16_t offset) {
  const std::vector<const CursorShape*>& shapes = Driver().shapes;
  if (segment != ShapeSegment || offset >= shapes.size()) return nullptr;
  return shapes[offset];
}

// The driver reads its range registers as signed values and puts the smaller one first.
void SetRange(int& low, int& high, std::uint16_t a, std::uint16_t b) {
  const int first = static_cast<std::int16_t>(a);
  const int second = static_cast<std::int16_t>(b);
  low = std::min(first, second);
  high = std::max(first, second);
}

constexpr std::array<int, 2> ButtonBits = {LeftButton, RightButton};

int IndexOf(int button) {
  return button == RightButton ? 1 : 0;
}

bool InMask(std::size_t index, std::uint8_t mask) {
  return (mask & ButtonBits[index]) != 0;
}

// A button's change: reported by the host, or found at a read (`reported` false) when the host
// reports none.
void Apply(const ButtonChange& change, bool reported) {
  MouseDriver& driver = Driver();
  ButtonPresses& button = driver.buttons[static_cast<std::size_t>(IndexOf(change.button))];
  const MousePoint place{static_cast<std::int16_t>(change.x), static_cast<std::int16_t>(change.y)};
  if (reported) ++driver.reported;
  if (change.down) {
    if (button.Held()) return;
    Press press;
    press.id = ++driver.lastId;
    press.place = place;
    press.reported = reported;
    press.seen = !reported;
    button.Add(press);
    return;
  }
  Press* held = button.Held();
  if (!held) return;
  held->released = true;
  held->releasePlace = place;
  held->releasedAt = driver.reads;
  // A press found at a read is over with its release, as the buttons' state shows it, and so is
  // one the program is done with; one that came between two reads stays until the program has
  // dealt with it.
  if (!held->reported || held->taken) button.Over(held);
}

void NoteKept();

// How a call of the driver looks at the mouse.
enum class Reading {
  Waiting,  // at the buttons, in a loop that waits: the host may let time pass
  Working,  // at the buttons, at once
  Place,    // at where the pointer or a press is
};

// One look at the mouse: the pointer now and the changes that came since the last look. A look
// at the buttons of `mask` finds their presses, and lets go of the presses of the other buttons
// that no look at their own button found and that ended before it: a click the program was not
// looking for is over.
// Returns false when it found nothing new: no change reported, and the driver idle.
bool Read(Reading reading, std::uint8_t mask) {
  MouseDriver& driver = Driver();
  ++driver.reads;
  // The host sleeps until it has news; the driver's own news since the last such read (a press
  // another look took in, between two passes of the program's loop) is not the host's.
  bool wait = false;
  if (reading == Reading::Waiting) {
    wait = driver.reported == driver.reportedAtWait;
    driver.reportedAtWait = driver.reported;
  }
  const PointerState now = TheHost().ReadPointer(wait);
  const MousePoint point{static_cast<std::int16_t>(now.x), static_cast<std::int16_t>(now.y)};
  driver.pointer = point;
  ButtonChange change;
  bool reported = false;
  while (TheHost().TakeButtonChange(change)) {
    Apply(change, true);
    reported = true;
  }
  driver.down = now.buttons & (LeftButton | RightButton);
  // The block as function 3 leaves it (from the values read, not from the driver's copy just
  // stored in halves, which a whole load would wait for).
  MouseRegs.ax = 3;
  MouseRegs.bx = static_cast<std::uint16_t>(driver.down);
  MouseRegs.cx = static_cast<std::uint16_t>(point.x);
  MouseRegs.dx = static_cast<std::uint16_t>(point.y);
  // With nothing held, kept or shown, the looks below find nothing (the search's look at every
  // node, most often).
  if (!reported && driver.Idle()) {
    NoteKept();
    return false;
  }
  for (std::size_t i = 0; i < driver.buttons.size(); ++i) {
    ButtonPresses& button = driver.buttons[i];
    // A change the host did not report: the button changed between the reads, where the pointer
    // is now.
    const bool down = (driver.down & ButtonBits[i]) != 0;
    if (down != (button.Held() != nullptr)) Apply({ButtonBits[i], down, now.x, now.y}, false);
    Press* held = button.Held();
    if (reading == Reading::Place) continue;
    // A press shown that ended is forgotten by the next look at the buttons: it was the
    // program's to judge until then.
    if (button.hasShown && !button.Find(button.shown.id) && button.shown.released &&
        button.shown.releasedAt < driver.reads) {
      button.hasShown = false;
    }
    if (InMask(i, mask)) {
      if (held) held->seen = true;
      continue;
    }
    for (std::size_t k = button.count; k-- > 0;) {
      const Press& press = button.presses[k];
      if (press.released && !press.seen && press.releasedAt < driver.reads) {
        button.Remove(&press);
      }
    }
  }
  NoteKept();
  return true;
}

// The buttons the driver keeps or shows a press of, in the host's poll word for a quick look: a
// look at the buttons would still have something to do with them.
void NoteKept() {
  const MouseDriver& driver = Driver();
  const std::uint32_t kept = (driver.buttons[0].Busy() ? DriverKeeps(LeftButton) : 0) |
                             (driver.buttons[1].Busy() ? DriverKeeps(RightButton) : 0);
  SetPollBits(ThePollWord(), DriverKeeps(LeftButton | RightButton), kept);
}

ButtonPresses& ButtonOf(std::uint8_t mask) {
  return Driver().buttons[(mask & LeftButtonMask) != 0 ? 0 : 1];
}

// Whether a button of the mask has a press not over; its oldest becomes the press shown, and
// with none, no press is shown.
bool Pressed(std::uint8_t mask) {
  MouseDriver& driver = Driver();
  bool pressed = false;
  for (std::size_t i = 0; i < driver.buttons.size(); ++i) {
    ButtonPresses& button = driver.buttons[i];
    if (!InMask(i, mask)) continue;
    button.hasShown = button.count > 0;
    if (button.count > 0) button.Show(button.presses[0]);
    pressed = pressed || button.count > 0;
  }
  return pressed;
}

// Where the press of the button is to be judged (see PressX); the block as function 5 (press
// information) leaves it.
MousePoint PressPlace(std::uint8_t mask) {
  Read(Reading::Place, mask);
  MouseDriver& driver = Driver();
  ButtonPresses& button = ButtonOf(mask);
  const Press* press = button.Shown();
  if (!press && button.count > 0) press = &button.presses[0];
  // As a driver's press information gives it: where the press came, for a press the host told
  // of, held or not, and for a tap; a press found down at a read came where the pointer is.
  const bool atItsPlace = press && (press->released || press->reported);
  const MousePoint place = atItsPlace ? press->place : driver.pointer;
  MouseRegs.ax = 5;
  MouseRegs.bx = static_cast<std::uint16_t>(button.count);
  MouseRegs.cx = static_cast<std::uint16_t>(place.x);
  MouseRegs.dx = static_cast<std::uint16_t>(place.y);
  return place;
}

}  // namespace

void MouseCall(std::uint16_t function) {
  MouseDriver& driver = Driver();
  MouseRegs.ax = function;
  switch (function) {
    case 1:
      if (driver.visibility < 0 && ++driver.visibility == 0) ShowCursorOnHost();
      break;
    case 2:
      if (driver.visibility-- == 0) ShowCursorOnHost();
      break;
    case 3:
      Read(Reading::Working, LeftButtonMask | RightButtonMask);
      break;
    case 4:
      TheHost().MovePointer(static_cast<std::int16_t>(MouseRegs.cx),
                            static_cast<std::int16_t>(MouseRegs.dx));
      break;
    case 7:
      SetRange(driver.range.left, driver.range.right, MouseRegs.cx, MouseRegs.dx);
      TheHost().ConfinePointer(driver.range);
      break;
    case 8:
      SetRange(driver.range.top, driver.range.bottom, MouseRegs.cx, MouseRegs.dx);
      TheHost().ConfinePointer(driver.range);
      break;
    case 9:
      if (const CursorShape* shape = ShapeAt(MouseRegs.es, MouseRegs.dx)) {
        driver.cursor.shape = *shape;
        driver.cursor.hotX = static_cast<std::int16_t>(MouseRegs.bx);
        driver.cursor.hotY = static_cast<std::int16_t>(MouseRegs.cx);
        ShowCursorOnHost();
      }
      break;
    default:
      break;
  }
}

void MouseShow() {
  MouseCall(1);
}
void MouseHide() {
  MouseCall(2);
}

std::int16_t MouseX() {
  Read(Reading::Place, 0);
  return Driver().pointer.x;
}

std::int16_t MouseY() {
  Read(Reading::Place, 0);
  return Driver().pointer.y;
}

bool ButtonUp(std::uint8_t mask) {
  Read(Reading::Waiting, mask);
  return !Pressed(mask);
}

bool ButtonUpNow(std::uint8_t mask) {
  // A quick look answers while nothing can be new: the search asks at every node.
  if (!ButtonNewsNow(mask)) {
    QuietLooks(1);
    return true;
  }
  if (!Read(Reading::Working, mask)) return true;
  return !Pressed(mask);
}

void QuietLooks(std::uint64_t looks) {
  TheHost().QuietPolls(looks);
}

std::int16_t PressX(std::uint8_t mask) {
  return PressPlace(mask).x;
}

std::int16_t PressY(std::uint8_t mask) {
  return PressPlace(mask).y;
}

bool PressHeld(std::uint8_t mask) {
  ButtonPresses& button = ButtonOf(mask);
  // A press the host reported that is over already is the answer: the read does not wait.
  const Press* before = button.Shown();
  Read(before && before->reported && before->released ? Reading::Working : Reading::Waiting, mask);
  const Press* shown = button.Shown();
  if (!shown) return button.Held() != nullptr;
  if (!shown->released) return true;
  // Over: a tap shown is taken now.
  button.releasePlace = shown->releasePlace;
  if (const Press* tap = button.Find(shown->id)) button.Remove(tap);
  button.hasShown = false;
  NoteKept();
  return false;
}

void TakePress(std::uint8_t mask) {
  ButtonPresses& button = ButtonOf(mask);
  const Press* shown = button.Shown();
  button.hasShown = false;
  if (!shown) return;
  Press* press = button.Find(shown->id);
  if (!press) return;
  if (press->released) {
    button.Over(press);
  } else {
    press->taken = true;
  }
  NoteKept();
}

MousePoint ReleasePlace(std::uint8_t mask) {
  return ButtonOf(mask).releasePlace;
}

void MouseMoveTo(std::int16_t x, std::int16_t y) {
  MouseRegs.cx = static_cast<std::uint16_t>(x);
  MouseRegs.dx = static_cast<std::uint16_t>(y);
  MouseCall(4);
}

void MouseWindow(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  MouseRegs.cx = static_cast<std::uint16_t>(x1);
  MouseRegs.dx = static_cast<std::uint16_t>(x2);
  MouseCall(7);
  MouseRegs.cx = static_cast<std::uint16_t>(y1);
  MouseRegs.dx = static_cast<std::uint16_t>(y2);
  MouseCall(8);
}

void SetMouseCursor(std::uint8_t hotX, std::uint8_t hotY, const CursorShape* shape) {
  MouseRegs.bx = hotX;
  MouseRegs.cx = hotY;
  MouseRegs.dx = ShapeOffset(shape);
  MouseRegs.es = ShapeSegment;
  MouseCall(9);
}

void UseMouseIconCursor() {
  SetMouseCursor(7, 7, &MouseIconShape);
}

void UseArrowCursor() {
  SetPalette(15, 19);
  SetMouseCursor(0, 0, &ArrowShape);
}

void UseHourglassCursor() {
  SetPalette(15, 62);
  SetMouseCursor(8, 7, &HourglassShape);
}

void UseHandCursor() {
  SetPalette(15, 46);
  SetMouseCursor(4, 0, &HandShape);
}

void UseRightKeyCursor() {
  SetPalette(15, 52);
  SetMouseCursor(7, 7, &RightKeyShape);
}

void ResetMouseDriver() {
  MouseDriver& driver = Driver();
  driver = MouseDriver{};
  driver.cursor.shape = ArrowShape;
  MouseRegs = MouseRegisters{};
  NoteKept();
}
