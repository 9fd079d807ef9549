// The host: the one contract between the program and the machine it runs on. Two hosts implement
// it: the SDL host, a real window with sound, for people; and the headless host, with a virtual
// clock and scripted input, for tests. Everything else of the platform sits on it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "platform/shown_screen.h"
#include "platform/time_of_day.h"

// Mouse buttons as the driver reports them.
constexpr int LeftButton = 1;
constexpr int RightButton = 2;

struct PointerState {
  int x = 0;  // screen pixels 0..639, already inside the confinement
  int y = 0;  // screen pixels 0..479, already inside the confinement
  int buttons = 0;
};

// A button that went down or up, and where the pointer was then (screen pixels, inside the
// confinement).
struct ButtonChange {
  int button = 0;  // LeftButton or RightButton
  bool down = false;
  int x = 0;
  int y = 0;
};

struct ScreenRect {
  int left;
  int top;
  int right;
  int bottom;
};

// The word that a poll made while working reads with one load before it asks the host anything
// (Host::PollWord). The host keeps in it the buttons that are down or have a change the driver has
// not taken (LeftButton, RightButton), and HostWantsCall while it wants the program's thread to
// call it (to take in its events and show the picture, or to end the program); the mouse driver
// keeps the buttons it keeps a press of (DriverKeeps(button)).
constexpr std::uint32_t HostWantsCall = 1u << 8;
constexpr std::uint32_t DriverKeeps(int button) {
  return static_cast<std::uint32_t>(button) << 4;
}
// Sets the bits of `mask` in a poll word to `bits`, and leaves the others as whoever keeps them
// left them; no store when they hold it already.
inline void SetPollBits(std::atomic<std::uint32_t>& word, std::uint32_t mask, std::uint32_t bits) {
  std::uint32_t old = word.load(std::memory_order_relaxed);
  while ((old & mask) != bits &&
         !word.compare_exchange_weak(old, (old & ~mask) | bits, std::memory_order_relaxed)) {
  }
}

// The mouse cursor as the host draws it over the screen when it presents: 16 screen-mask words
// then 16 cursor-mask words, bit 15 the leftmost pixel; each pixel becomes (screen AND mask)
// XOR cursor over all four colour bits. It is never written into the framebuffer.
struct CursorOverlay {
  std::array<std::uint16_t, 32> shape{};
  int hotX = 0;
  int hotY = 0;
  bool visible = false;
};

// The tick handler's period: the PC timer's 65536 counts of 1,193,180 Hz, about 54.9 ms.
constexpr std::int64_t TickNumerator = 65536;  // seconds = TickNumerator / TickDenominator
constexpr std::int64_t TickDenominator = 1193180;

// The PC speaker's timer clock: a divisor d sounds 1,193,180 / d Hz.
constexpr int SpeakerClock = 1193180;

class Host {
 public:
  virtual ~Host() = default;

  // --- Screen ---
  // InitGraph calls it to open the 640 x 480 screen; the reason when there is none.
  virtual Result<Done> OpenScreen() = 0;
  // CloseGraph calls it: the screen goes away and the text screen is back.
  virtual void CloseScreen() = 0;
  // Shows the framebuffer now, with the cursor. The host also presents by itself, whenever the
  // screen has changed, at its reads of input and during delays; loops whose drawing must be
  // seen between two of its reads call this.
  virtual void Present() = 0;
  // The mouse driver calls it whenever the cursor's shape, hot spot or visibility changes.
  virtual void SetCursor(const CursorOverlay& cursor) = 0;

  // --- Pointer and keyboard ---
  // The mouse driver calls it at each of its calls that looks at the mouse: the pointer now, its
  // place inside the confinement and the buttons down now. A caller waiting in a loop for
  // something to happen passes mayWait: the host may then let time pass when nothing is new, so
  // that waiting costs no processor. Work that polls as it goes (the strategies' right-button
  // test) passes false and gets the answer at once.
  virtual PointerState ReadPointer(bool mayWait) = 0;
  // The mouse driver calls it after each ReadPointer, until it returns false: the oldest button
  // change it has not taken yet, at the place where it happened, so that a press and release
  // that both came between two of its calls, or a press that moved on at once, are seen as they
  // were. A host whose buttons change only at its reads (the headless runner) reports none: the
  // driver then finds each change in the state of the read it came at.
  virtual bool TakeButtonChange(ButtonChange& change) {
    (void)change;
    return false;
  }
  // The mouse driver reads it, with one load, at each poll made while working (the strategies'
  // test of the right button at every node of the search): while it holds none of the bits the
  // poll asks about, nothing has changed and the host is not called. The host writes its bits
  // from whichever of its threads takes in its events or keeps its time; the driver writes its
  // own. A host that keeps none gives a word that always asks to be called. (The headless
  // runner's word asks while its input could change at the next read; its time passes for the
  // polls the word answered through QuietPolls.)
  virtual std::atomic<std::uint32_t>& PollWord();
  // Polls made while working that the poll word answered, without a call, counted by whoever
  // made them (the search counts its nodes): a host whose time passes with every read (the
  // headless runner) lets it pass for them, as for reads that found nothing new.
  virtual void QuietPolls(std::uint64_t polls) { (void)polls; }
  // Called by work that goes on without waiting, between two of its steps (the strategies after
  // each guess): the host may take in its events, show the picture and, where it shares its
  // thread with a page, give the page its turn now and then. It never waits for input.
  virtual void BetweenSteps() {}
  // Moves the pointer, kept inside the confinement.
  virtual void MovePointer(int x, int y) = 0;
  // Confines the pointer to the rectangle, edges included; the pointer moves inside it.
  virtual void ConfinePointer(const ScreenRect& area) = 0;
  // Waits for one key and returns its character: printable characters as typed, Enter 13,
  // Backspace 8, Escape 27, Tab 9; a key without a character returns 0, and the next call its
  // PC scan code.
  virtual int ReadKey() = 0;

  // --- Time ---
  virtual void Delay(int ms) = 0;
  virtual TimeOfDay Now() = 0;
  // The seed the program's one generator takes instead of one from the clock, if the host has
  // one (the headless runner's --seed).
  virtual bool SeedOverride(std::uint64_t& seed) {
    (void)seed;
    return false;
  }
  // The music player's handler, run steadily every tick (TickNumerator / TickDenominator s)
  // whatever the main program does, until it is set to null. It only touches the player's own
  // state and the speaker.
  virtual void SetTickHandler(void (*handler)()) = 0;
  // The music player gives its test of whether its handler has nothing to do at the next ticks
  // (no tune plays, no note sounds): while it says so, a host may let the ticks sleep, until the
  // next MusicStarted. A host that ticks in virtual time ignores it.
  virtual void SetTickIdleTest(bool (*idle)()) { (void)idle; }

  // --- Speaker: one square wave, fed by the runtime's tone service and the music player. Each
  // change is heard at the time it is made. ---
  virtual void Tone(int hz) = 0;
  virtual void ToneOff() = 0;
  virtual void SpeakerTone(int divisor) = 0;
  virtual void SpeakerOff() = 0;
  // PlayMusic tells it the tune it was given, once it has armed it: the headless host traces it,
  // the window's wakes its ticks.
  virtual void MusicStarted(std::string_view tune) { (void)tune; }

  // Called by the screens as each screen takes over the pointer: which one, with its size for the
  // board and the comparison. The headless host traces it, so that scripts and random play know
  // where they are; the window writes it for --screens, the page for its record, each by its
  // name (ScreenName).
  virtual void ScreenShown(const ShownScreen& screen) { (void)screen; }
  // Called by the code entry as it starts on a row (0: the secret row, 1 to 12 the guesses'); the
  // headless host traces it, a window ignores it.
  virtual void EntryStarted(int row) { (void)row; }
  // Called through the runtime's RightButtonEnds as the right button starts to end the program
  // (true: the code entry, the computer's play and search are under way) and as it stops doing
  // so (false). The page asks before it gives a right button by touch exactly while it does.
  virtual void RightButtonEndsProgram(bool ends) { (void)ends; }

  // --- Text screen, used only while graphics are closed ---
  virtual void TextWrite(std::string_view text) = 0;
  virtual void TextClear() = 0;
  // Waits until the user has ended a line (Enter) and returns it; returns at once with an empty
  // line when there is no user to type one.
  virtual std::string TextReadLine() = 0;

  // --- Ending ---
  // Halt calls it last, after the exit chain and CloseGraph: releases what the host holds and
  // ends the process with the code.
  [[noreturn]] virtual void End(int code) = 0;
  // The runtime's EndFromWork calls it when the user ends the program from inside work that
  // polls as it goes (the right button at a node of the search): graphics are closed and the
  // program halts with the code at once. A host whose stack cannot unwind through that work (the
  // page: the search is not instrumented to wait) ends it instead at its next call that may
  // wait or give a turn, once the work is back; it returns meanwhile.
  virtual void EndFromWork(int code);
};

// The program's host, set once by main before anything else runs. It is the machine's state of
// this layer, with the graphics library's state behind graphics.h (the framebuffer, the drawing
// state, the registered drivers and fonts) and the exit chain behind runtime.h: the platform's
// only globals, each reached through its functions.
void SetHost(Host* host);
Host& TheHost();
bool HasHost();
// The host's PollWord, with no call: what SetHost took from the host.
namespace host_state {
extern std::atomic<std::uint32_t>* pollWord;
}
inline std::atomic<std::uint32_t>& ThePollWord() {
  return *host_state::pollWord;
}
