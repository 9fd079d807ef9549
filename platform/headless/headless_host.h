// The headless host: the program on a virtual clock, a machine whose input an input source (the
// script player) gives at its reads, its screen kept in memory for checks and screenshots, what it
// draws as text and sounds written to a trace.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/script.h"
#include "platform/host.h"
#include "platform/hosting/speaker_sounding.h"

// How long the program may go, in virtual time, without reading the mouse or the keyboard
// before the run is ended as hung. Every wait for input reads, and so does the search at each of
// its nodes; the longest stretch without a read in a sound run (the jingle, a flight, the
// intro's dissolve) lasts a few seconds.
constexpr std::int64_t HangLimitMicroseconds = 300LL * 1000 * 1000;
// The same in real time, for random play, where a loop that neither reads nor lets virtual time
// pass would otherwise spin for ever.
constexpr int HangLimitRealSeconds = 120;

// Reads of the input so far, by every headless host of the process: random play's watchdog looks
// at it from another thread.
std::uint64_t InputReadsSoFar();

// Microseconds of virtual time from the start to tick `tick` (rounded down), for any tick the
// virtual clock can reach.
std::int64_t TickMicroseconds(std::int64_t tick);

// What one read of the input costs in virtual time: a waiting loop lets a millisecond pass, a
// poll made while working (the search's test of the right button) much less.
constexpr std::int64_t WaitingReadMicroseconds = 1000;
constexpr std::int64_t WorkingReadMicroseconds = 10;

// Exit statuses of the runner besides the program's own.
constexpr int ExitUsage = 2;
constexpr int ExitScriptRunOut = 3;
constexpr int ExitPixelMismatch = 4;
constexpr int ExitHang = 5;
// The trace or standard output lost lines (a full disk).
constexpr int ExitOutputFailed = 6;

class HeadlessHost;

// What gives the program its input on the headless host: the script player (the script's lines,
// then random play), or a test's own. The host is the machine it acts on.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // At every read of the input, the mouse's or the keyboard's, once the read's virtual time has
  // passed: the source may act on the machine now (move the pointer, press, type, ...).
  virtual void AtRead(HeadlessHost& machine) = 0;
  // How many of the next reads, from now on, would find nothing to do but count themselves if
  // they came as polls made while working (WorkingReadMicroseconds apart, with nothing drawn and
  // no other time passing), and could do nothing else once a text is drawn: while it is more
  // than none, the host's poll word does not ask, the polls go without a call, and the host gives
  // their count with CountQuietReads instead of calling AtRead for each.
  virtual std::int64_t QuietReads(const HeadlessHost& machine) const {
    (void)machine;
    return 0;
  }
  virtual void CountQuietReads(std::int64_t reads) { (void)reads; }
  // Every text the program draws with OutTextXY.
  virtual void TextDrawn(std::string_view text) { (void)text; }
  // As the program ends, with its exit status.
  virtual void Finished(int code) { (void)code; }
};

class HeadlessHost final : public Host {
 public:
  // `trace` may be null. The clock starts at `start`. Without an input source, nothing changes
  // the input.
  HeadlessHost(TimeOfDay start, std::optional<std::uint64_t> seed, std::ostream* trace);

  Result<Done> OpenScreen() override;
  void CloseScreen() override {}
  void Present() override {}
  void SetCursor(const CursorOverlay& cursor) override { cursor_ = cursor; }

  PointerState ReadPointer(bool mayWait) override;
  std::atomic<std::uint32_t>& PollWord() override { return pollWord_; }
  void QuietPolls(std::uint64_t polls) override;
  void MovePointer(int x, int y) override;
  void ConfinePointer(const ScreenRect& area) override;
  int ReadKey() override;

  void Delay(int ms) override;
  TimeOfDay Now() override;
  bool SeedOverride(std::uint64_t& seed) override;
  void SetTickHandler(void (*handler)()) override { tickHandler_ = handler; }

  void Tone(int hz) override;
  void ToneOff() override;
  void SpeakerTone(int divisor) override;
  void SpeakerOff() override;
  void MusicStarted(std::string_view tune) override;
  void ScreenShown(const ShownScreen& screen) override;
  void EntryStarted(int row) override;

  void TextWrite(std::string_view text) override;
  void TextClear() override {}
  std::string TextReadLine() override;

  [[noreturn]] void End(int code) override;

  void SetInputSource(InputSource* source) {
    source_ = source;
    NotePollWord();
  }
  // After each text line, a textbox line with the text's box and its viewport.
  void TraceTextBoxes(bool on) { traceBoxes_ = on; }

  // --- The machine as an input source sees it and acts on it ---
  // Virtual time since the start, in microseconds.
  std::int64_t ElapsedMicroseconds() const { return elapsed_; }
  const PointerState& Pointer() const { return pointer_; }
  const ScreenRect& Confinement() const { return confinement_; }
  const CursorOverlay& Cursor() const { return cursor_; }
  // The program waits in its keyboard read.
  bool ReadingKey() const { return readingKey_; }
  // The screen that last took over the pointer (none yet: ScreenKind::None), and the row the code
  // entry last started on (-1: none yet).
  const ShownScreen& Screen() const { return screen_; }
  int EntryRow() const { return entryRow_; }
  // The pointer goes to (x, y), kept inside the confinement as the driver would.
  void PutPointer(int x, int y);
  void PressButtons(int buttons) {
    pointer_.buttons |= buttons;
    NotePollWord();
  }
  void ReleaseButtons(int buttons) {
    pointer_.buttons &= ~buttons;
    NotePollWord();
  }
  void TypeKeys(const std::vector<int>& keys);
  // A line of the trace, after the virtual time.
  void Trace(const std::string& line);

 private:
  void Advance(std::int64_t microseconds);
  // Runs the ticks up to `target`, each at its moment, and stops the clock there.
  void RunTicksTo(std::int64_t target);
  void OnRead(bool waiting);
  // Reads the source foresaw it would only count (QuietReads): their time passes, with its ticks.
  void PassQuietReads(std::int64_t reads);
  // The buttons down and whether a poll must call, in the poll word.
  void NotePollWord();
  void TextDrawn(int x, int y, int colour, std::string_view text);
  void Clamp();

  InputSource* source_ = nullptr;
  std::atomic<std::uint32_t> pollWord_{HostWantsCall};

  std::int64_t startMicroseconds_;
  std::int64_t elapsed_ = 0;
  std::int64_t ticks_ = 0;
  std::int64_t nextTickAt_ = TickMicroseconds(1);  // the moment of tick ticks_ + 1
  void (*tickHandler_)() = nullptr;
  std::optional<std::uint64_t> seed_;

  PointerState pointer_;
  ScreenRect confinement_{0, 0, 639, 479};
  CursorOverlay cursor_;
  std::vector<int> keys_;
  SpeakerSounding sounding_;
  std::ostream* trace_;

  std::int64_t lastReadAt_ = 0;
  bool ending_ = false;

  bool readingKey_ = false;
  ShownScreen screen_;  // the last screen announced
  int entryRow_ = -1;   // the row the code entry last started on
  bool traceBoxes_ = false;
};
