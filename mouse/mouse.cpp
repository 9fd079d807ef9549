// The mouse driver over the host: the driver's functions emulated on the host's pointer, and the
// module's operations on them.
#include <algorithm>
#include <vector>

#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/host.h"

MouseRegisters MouseRegs{};

namespace {

// The segment that the driver's far references to cursor shapes carry; the offset is the shape's
// place in the table of shapes handed over so far.
constexpr std::uint16_t ShapeSegment = 0x4D43;

struct MouseDriver {
  // Show and hide are counted: the cursor shows at 0, and a show never raises it above 0.
  int visibility = -1;
  CursorOverlay cursor;
  ScreenRect range{0, 0, ScreenWidth - 1, ScreenHeight - 1};
  // What the next position-and-buttons query is for: the position alone (MouseX, MouseY), or
  // the buttons, with the host allowed to wait when nothing is new (ButtonUp) or not.
  enum class Query { Buttons, ButtonsWaiting, Position } nextQuery = Query::Buttons;
  std::vector<const CursorShape*> shapes;
};

MouseDriver& Driver() {
  static MouseDriver driver = [] {
    MouseDriver fresh;
    fresh.cursor.shape = ArrowShape;
    return fresh;
  }();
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
    case 3: {
      const MouseDriver::Query query = driver.nextQuery;
      driver.nextQuery = MouseDriver::Query::Buttons;
      const PointerState pointer =
          query == MouseDriver::Query::Position
              ? TheHost().ReadPosition()
              : TheHost().ReadPointer(query == MouseDriver::Query::ButtonsWaiting);
      MouseRegs.bx = static_cast<std::uint16_t>(pointer.buttons);
      MouseRegs.cx = static_cast<std::uint16_t>(pointer.x);
      MouseRegs.dx = static_cast<std::uint16_t>(pointer.y);
      break;
    }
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
  Driver().nextQuery = MouseDriver::Query::Position;
  MouseCall(3);
  return static_cast<std::int16_t>(MouseRegs.cx);
}

std::int16_t MouseY() {
  Driver().nextQuery = MouseDriver::Query::Position;
  MouseCall(3);
  return static_cast<std::int16_t>(MouseRegs.dx);
}

bool ButtonUp(std::uint8_t mask) {
  Driver().nextQuery = MouseDriver::Query::ButtonsWaiting;
  MouseCall(3);
  return (MouseRegs.bx & mask) == 0;
}

bool ButtonUpNow(std::uint8_t mask) {
  MouseCall(3);
  return (MouseRegs.bx & mask) == 0;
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
}
