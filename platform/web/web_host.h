// The browser host: the game's screen on a canvas, the pointer from Pointer Events (mouse, pen,
// touch), the keyboard, the speaker through Web Audio, the page's clocks and the 18.2 Hz tick,
// all on the page's one thread. The program keeps its blocking loops: the host gives the browser
// its turn inside its waits and now and then between the steps of work that does not wait
// (Asyncify unwinds the stack there), never inside a poll.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/cursor_overlay.h"
#include "platform/host.h"
#include "platform/hosting/key_names.h"
#include "platform/hosting/pointer_events.h"
#include "platform/hosting/presented_picture.h"
#include "platform/hosting/speaker_sounding.h"

class WebHost final : public Host {
 public:
  WebHost();

  Result<Done> OpenScreen() override;
  void CloseScreen() override;
  void Present() override;
  void SetCursor(const CursorOverlay& cursor) override;

  PointerState ReadPointer(bool mayWait) override;
  bool TakeButtonChange(ButtonChange& change) override;
  std::atomic<std::uint32_t>& PollWord() override { return pollWord_; }
  void BetweenSteps() override;
  void MovePointer(int x, int y) override;
  void ConfinePointer(const ScreenRect& area) override;
  int ReadKey() override;

  void Delay(int ms) override;
  TimeOfDay Now() override;
  bool SeedOverride(std::uint64_t& seed) override;
  void SetTickHandler(void (*handler)()) override;
  // While the tick handler has nothing to do at the coming ticks, the host's waits are not cut
  // short for the tick. Unset, the tick is always awaited.
  void SetTickIdleTest(bool (*idle)()) override { tickIdle_ = idle; }

  void Tone(int hz) override;
  void ToneOff() override;
  void SpeakerTone(int divisor) override;
  void SpeakerOff() override;

  void ScreenShown(const ShownScreen& screen) override;
  void EntryStarted(int row) override;
  void RightButtonEndsProgram(bool ends) override;

  void TextWrite(std::string_view text) override;
  void TextClear() override;
  std::string TextReadLine() override;

  [[noreturn]] void End(int code) override;
  void EndFromWork(int code) override;

 private:
  using Clock = PointerEvents::Clock;

  // Ends the program when the work that polls has asked to (EndFromWork), since this is a call
  // that may give a turn, then takes in what came (TakeIn).
  void Service();
  // Takes the page's input events and runs the ticks that are due.
  void TakeIn();
  void TakeEvents();
  void RunTicks(double nowMs);
  // Gives the browser its turn for at most `ms`, the picture shown first.
  void Wait(double ms);
  // A wait of a read for input with nothing new: for WaitStepMs while the program does anything
  // between its reads, for as long as no event comes while it only polls.
  void WaitForInput();
  // During the start-up, the page's clock less the time the page was hidden: the speed
  // calibration counts only the time it is seen.
  double StartUpMs() const;
  void WaitUntilSeen();
  void DelayStartingUp(int ms);
  // Something the program did besides reading the input: a poll that follows it may depend on
  // the time.
  void Busy() { ++activity_; }
  // Between the steps of work that does not wait: a turn for the browser once YieldIntervalMs
  // has passed since the last.
  void YieldIfDue();
  // The poll word's buttons as the pointer's events hold them now.
  void NoteButtons();
  // A poll that goes on without waiting may be answered from what the host holds: no event
  // waits, and the clock was read a few polls ago; such a poll costs no call to the page.
  bool QuickPoll();
  // How long a wait may last before the next tick is due.
  double UntilNextTick(double nowMs, double longest) const;
  bool TickAwaited() const;
  // The speaker sounds `hz` from now, or from the tick's time inside the tick; `value` is the
  // tone's Hz or the music player's divisor, 0 when it stops, for the page's record.
  void Speaker(double hz, bool music, int value);
  bool PictureChanged();
  void Show();
  void PushKey(int key);
  // Tells the page whether the right button, given by touch, ends the game now.
  void TellRightButton(bool ends);

  volatile int pendingEvents_ = 0;  // kept by the page
  // Only the program's thread runs on the page: while the program polls, nothing can come in, so
  // the word holds the buttons (and the driver's) and never asks to be called.
  std::atomic<std::uint32_t> pollWord_{0};
  int quickPolls_ = 0;
  int endFromWork_ = -1;  // the code the work that polls asked to end with; -1: none
  double nowMs_ = 0;      // the clock as last read

  bool open_ = false;
  PointerEvents pointer_;
  CursorOverlay cursor_;
  std::deque<int> keys_;
  bool readingKeys_ = false;  // a screen reads the keyboard: only then are keys kept
  bool rightEnds_ = false;    // as the page was told

  // The page seen or hidden, and the time it was hidden from the opening of the screen to the
  // first screen shown: the start-up, when the speed is calibrated.
  bool visible_ = true;
  bool startingUp_ = false;
  bool startedUp_ = false;
  double hiddenMs_ = 0;
  double hiddenSinceMs_ = 0;
  bool soundBack_ = false;  // seen again: the next tick gives the page its sound back

  // Polls for input with nothing else between them.
  std::uint64_t activity_ = 0;
  std::uint64_t activityAtWait_ = ~std::uint64_t{0};
  std::uint64_t changesAtWait_ = 0;

  SpeakerSounding sounding_;

  void (*tickHandler_)() = nullptr;
  bool (*tickIdle_)() = nullptr;
  double nextTickMs_ = 0;
  double tickMs_ = 0;  // the time of the tick being run, while it runs
  bool inTick_ = false;
  double lastYieldMs_ = 0;

  // What the canvas shows.
  PresentedPicture picture_;
  std::vector<std::uint8_t> rgba_;
};
