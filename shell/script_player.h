// The script player: the headless runner's input, from a script's lines and then from random
// play. Its pacing is its own rule, not the host's: each action lands once the program has made
// ReadsBetweenActions reads of its input since the action before it took effect, so that it lands
// where the program waits for input.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/headless/script.h"

// The reads a scripted action waits for after the one before it (or after its await was met);
// and the reads after the last action at which the script has run out. An action written with
// "!" takes effect at the very next read.
constexpr int ReadsBetweenActions = 5;

// How long an await may wait for its text, in virtual time, before the run is given up as one
// whose script has run out: long enough for the largest search, short of forever.
constexpr std::int64_t AwaitLimitMicroseconds = 3600LL * 1000 * 1000;

// What random play sees of the program when it chooses what to do next.
struct MonkeyView {
  PointerState pointer;
  ScreenRect confinement;
  const CursorOverlay& cursor;
  bool readingKey;  // the program waits in its keyboard read
  // The texts drawn since the previous choice, oldest first (only the latest few hundred).
  const std::vector<std::string>& texts;
  // The screen that last took over the pointer.
  const ShownScreen& screen;
};

// A source of actions once the script is over: random play.
class ActionSource {
 public:
  virtual ~ActionSource() = default;
  // The next actions, to be taken one after the other at the script's pace; none when the source
  // has nothing more to do.
  virtual std::vector<Action> Next(const MonkeyView& view) = 0;
  // Called as the program ends, with its exit status and the number of the source's actions
  // given to the program; for a report of the run.
  virtual void Finished(int code, std::int64_t actions) {
    (void)code;
    (void)actions;
  }
};

class ScriptPlayer final : public InputSource {
 public:
  // The lines in the game's terms become pointer actions through `resolver`; without one they end
  // the run when they come.
  explicit ScriptPlayer(Script script, SymbolResolver resolver = nullptr);

  // After the script, the actions come from `source`, `events` of them at most.
  void SetActionSource(std::unique_ptr<ActionSource> source, std::int64_t events);

  void AtRead(HeadlessHost& machine) override;
  std::int64_t QuietReads(const HeadlessHost& machine) const override;
  void CountQuietReads(std::int64_t reads) override;
  void TextDrawn(std::string_view text) override;
  void Finished(int code) override;

 private:
  void ArmNext(std::int64_t now);
  bool TakeFromSource(HeadlessHost& machine);
  // Puts the pointer actions of the symbolic line now next in its place.
  void ExpandSymbol(const HeadlessHost& machine);
  void Apply(HeadlessHost& machine, const Action& action);

  Script script_;
  SymbolResolver resolver_;
  std::size_t next_ = 0;
  int readsSinceAction_ = 0;
  bool waiting_ = false;  // the action now next is a wait, until waitUntil_
  std::int64_t waitUntil_ = 0;
  // When the action now next became next, for the limit of an await.
  std::int64_t armedAt_ = 0;
  // Texts drawn since the last await was met (or the start), waiting for the next await.
  std::vector<std::string> recentTexts_;

  std::unique_ptr<ActionSource> source_;
  std::int64_t eventsLeft_ = 0;
  std::int64_t sourceActions_ = 0;
  std::size_t scriptActions_ = 0;
  // Texts drawn since random play last chose.
  std::vector<std::string> sourceTexts_;
};
