// The headless host: the program on a virtual clock, its input from a script, its screen kept in
// memory for checks and screenshots, what it draws as text and sounds written to a trace.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/script.h"
#include "platform/host.h"
#include "platform/hosting/speaker_sounding.h"

// The reads a scripted action waits for after the one before it, so that it lands where the
// program waits for input; and the reads after the last action at which the script has run out.
constexpr int ReadsBetweenActions = 5;

// How long an await may wait for its text, in virtual time, before the run is given up as one
// whose script has run out: long enough for the largest search, short of forever.
constexpr std::int64_t AwaitLimitMicroseconds = 3600LL * 1000 * 1000;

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

// Exit statuses of the runner besides the program's own.
constexpr int ExitUsage = 2;
constexpr int ExitScriptRunOut = 3;
constexpr int ExitPixelMismatch = 4;
constexpr int ExitHang = 5;
// The trace or standard output lost lines (a full disk).
constexpr int ExitOutputFailed = 6;

// What random play sees of the program when it chooses what to do next.
struct MonkeyView {
  PointerState pointer;
  ScreenRect confinement;
  const CursorOverlay& cursor;
  bool readingKey;  // the program waits in its keyboard read
  // The texts drawn since the previous choice, oldest first (only the latest few hundred).
  const std::vector<std::string>& texts;
  // The screen that last took over the pointer, as it announced itself ("menu", "board 4 6").
  const std::string& screen;
};

// Where a script stands when a symbolic line comes next: the screen last announced and the row
// the code entry last started on (-1: none yet).
struct ScriptPlace {
  const std::string& screen;
  int entryRow;
};

// Makes a symbolic line into the pointer's actions with the geometry of the screen shown, or
// says in `error` why it cannot be done there. The game's shell gives the one that knows its
// screens.
using SymbolResolver = std::function<std::optional<std::vector<Action>>(
    const Action& symbolic, const ScriptPlace& place, std::string& error)>;

// A source of actions for the runner once its script is over: random play.
class ActionSource {
 public:
  virtual ~ActionSource() = default;
  // The next actions, to be taken one after the other with the usual reads between them; none
  // when the source has nothing more to do.
  virtual std::vector<Action> Next(const MonkeyView& view) = 0;
  // Called as the program ends, with its exit status and the number of the source's actions
  // given to the program; for a report of the run.
  virtual void Finished(int code, std::int64_t actions) {
    (void)code;
    (void)actions;
  }
};

class HeadlessHost final : public Host {
 public:
  // `trace` may be null. The clock starts at `start`.
  HeadlessHost(Script script, TimeOfDay start, std::optional<std::uint64_t> seed,
               std::ostream* trace);

  Result<Done> OpenScreen() override;
  void CloseScreen() override {}
  void Present() override {}
  void SetCursor(const CursorOverlay& cursor) override { cursor_ = cursor; }

  PointerState ReadPointer(bool mayWait) override;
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
  void ScreenShown(std::string_view name) override;
  void EntryStarted(int row) override;

  void TextWrite(std::string_view text) override;
  void TextClear() override {}
  std::string TextReadLine() override;

  [[noreturn]] void End(int code) override;

  // Virtual time since the start, in microseconds.
  std::int64_t ElapsedMicroseconds() const { return elapsed_; }

  // After the script, the actions come from `source`, `events` of them at most.
  void SetActionSource(ActionSource* source, std::int64_t events);
  void SetSymbolResolver(SymbolResolver resolver) { resolver_ = std::move(resolver); }
  // After each text line, a textbox line with the text's box and its viewport.
  void TraceTextBoxes(bool on) { traceBoxes_ = on; }

 private:
  void Advance(std::int64_t microseconds);
  void OnRead(bool waiting);
  void ArmNext();
  void Apply(const Action& action);
  void TextDrawn(int x, int y, int colour, std::string_view text);
  void Trace(const std::string& line);
  void Clamp();
  bool TakeFromSource();

  Script script_;
  std::size_t next_ = 0;
  int readsSinceAction_ = 0;
  std::optional<std::int64_t> waitUntil_;
  // When the action now next became next, for the limit of an await.
  std::int64_t armedAt_ = 0;
  // Texts drawn since the last await was met (or the start), waiting for the next await.
  std::vector<std::string> recentTexts_;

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

  ActionSource* source_ = nullptr;
  std::int64_t eventsLeft_ = 0;
  std::int64_t sourceActions_ = 0;
  std::size_t scriptActions_ = 0;
  bool readingKey_ = false;
  std::vector<std::string> sourceTexts_;
  std::string screen_;  // the last screen announced
  int entryRow_ = -1;   // the row the code entry last started on
  bool traceBoxes_ = false;
  SymbolResolver resolver_;

  // Puts the pointer actions of the symbolic line now next in its place.
  void ExpandSymbol();
};
