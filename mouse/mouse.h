// The mouse driver interface: one register block, the driver's functions over the host, the
// counted show and hide, position and buttons, confinement and the five cursor shapes.
#pragma once

#include <array>
#include <cstdint>

#include "platform/host.h"

// The software-interrupt register record: ten words, in this order.
struct MouseRegisters {
  std::uint16_t ax, bx, cx, dx, bp, si, di, ds, es, flags;
};

// The machine's state in this layer: the driver's registers, and the driver's own state behind
// MouseCall (visibility count, range, cursor) in mouse.cpp. Both are the machine's, not the game's:
// there is one mouse and one driver, whatever game is played.
//
// The one block shared by every call; after a call it holds the registers as the driver
// returned them.
extern MouseRegisters MouseRegs;

// The driver's graphics cursor: 16 screen-mask words then 16 cursor-mask words, rows top to
// bottom, bit 15 the leftmost pixel.
using CursorShape = std::array<std::uint16_t, 32>;

extern const CursorShape MouseIconShape;
extern const CursorShape ArrowShape;
extern const CursorShape HourglassShape;
extern const CursorShape HandShape;
extern const CursorShape RightKeyShape;

// Issues driver function `function` with MouseRegs: 1 show, 2 hide, 3 position and buttons, 4 set
// position, 7 horizontal range, 8 vertical range, 9 graphics cursor. Other functions do nothing.
void MouseCall(std::uint16_t function);

void MouseShow();
void MouseHide();
// Where the pointer is now.
std::int16_t MouseX();
std::int16_t MouseY();
// The buttons as the driver's reads give them, and as the masks below take them.
constexpr std::uint8_t LeftButtonMask = 1;
constexpr std::uint8_t RightButtonMask = 2;

// The driver keeps every press of a button until the program is done with it, with its place, so
// that a press and release that both came between two of the program's reads (a tap), or a press
// that moved on at once, is shown as it was instead of being lost; a press the host could only
// show in the state of a read (the headless runner's) is over with its release. Of the buttons of
// a mask:
//
// True when none is pressed: none is down, and no press the program has not dealt with waits. It
// is the read of the waiting loops: when nothing has changed the host may let a moment pass before
// it answers. The oldest press it finds becomes the press shown, which PressX, PressY, PressHeld
// and TakePress then speak of. A read of the buttons of a mask also lets go of the presses of the
// other buttons that came and went unlooked for: a click the program was not waiting for is over.
bool ButtonUp(std::uint8_t mask);
// The same question for work that polls as it goes (the search's right-button test): answered at
// once, never waiting.
bool ButtonUpNow(std::uint8_t mask);
// The bits of the host's poll word that tell whether a poll made while working could find
// anything new of the mask's buttons: the host has news of them, or wants to be called, or the
// driver keeps a press of them. While the word holds none (one load, no call), ButtonUpNow need
// not be asked: it answers true.
constexpr std::uint32_t NewsOf(std::uint8_t mask) {
  return mask | DriverKeeps(mask) | HostWantsCall;
}
inline bool ButtonNewsNow(std::uint8_t mask) {
  return (ThePollWord().load(std::memory_order_relaxed) & NewsOf(mask)) != 0;
}
// Looks as ButtonUpNow makes them that the poll word answered, made without a call and counted
// by the one who made them (the search, at its nodes): a host whose time passes with every read
// lets it pass for them.
void QuietLooks(std::uint64_t looks);
// Where the press of the button shown (or, with none shown, the next one) is to be judged: a tap
// where it was made; a press the host told of, where it was made, however long it is held and
// wherever it moved since (a press that moves at once picks up what it came on, and a press held
// elsewhere and slid onto a box is not a press on it); a press the host could only show in the
// state of a read, where the pointer is. With no press, where the pointer is now. Driver function
// 5, as MouseX and MouseY are function 3: a call each.
std::int16_t PressX(std::uint8_t mask);
std::int16_t PressY(std::uint8_t mask);
// True while the press shown of the button is held: the read of the loops that wait for the
// release. Once it is false the press is over, and the next one can be shown.
bool PressHeld(std::uint8_t mask);
// The program is done with the press shown of the button without waiting for its release (the
// wait for the right button, a hit on the title button): it is over once released. No call of
// the driver.
void TakePress(std::uint8_t mask);

struct MousePoint {
  std::int16_t x = 0;
  std::int16_t y = 0;
};
// Where the last press of the button that is over was let go (no call of the driver: what it
// keeps of the press it showed).
MousePoint ReleasePlace(std::uint8_t mask);

void MouseMoveTo(std::int16_t x, std::int16_t y);
void MouseWindow(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void SetMouseCursor(std::uint8_t hotX, std::uint8_t hotY, const CursorShape* shape);

// The cursor selectors: palette entry 15 first (except for the mouse icon), then the shape.
void UseMouseIconCursor();
void UseArrowCursor();
void UseHourglassCursor();
void UseHandCursor();
void UseRightKeyCursor();

// The driver starts with its cursor hidden (count -1), the shape the arrow, the whole screen as
// its range. Tests call it to begin from there again.
void ResetMouseDriver();
