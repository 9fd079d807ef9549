// The browser host: the program on the page's one thread, yielding to the browser in its waits.
#include "platform/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/graphics.h"
#include "platform/hosting/key_names.h"
#include "platform/hosting/speaker_synth.h"
#include "platform/rgb_image.h"
#include "platform/runtime.h"
#include "platform/web/page.h"

namespace {

// The tick's period in milliseconds.
constexpr double TickPeriodMs = 1000.0 * TickNumerator / TickDenominator;
// Ticks missed by more than this (the page was hidden, or the machine stopped it) are not run
// late: the tick starts again from now, so the music does not hurry to catch up.
constexpr double MostTickBacklogMs = 250;
// Work that goes on without waiting gives the browser its turn this often between its steps, so
// that the page stays responsive and the pointer's events come in: about once a frame. A turn
// costs the work little (the stack unwound and wound again, the browser's own tasks): at 10 x 10
// the search with its hooks took 2 % longer than in a build that cannot give turns.
constexpr double YieldIntervalMs = 20;
// The longest wait of a read that may wait with nothing new.
constexpr double WaitStepMs = 30;
// A poll without events is answered from the clock as read this many polls before at most.
constexpr int QuickPolls = 64;
// The longest wait when only an event can end it: the program then looks again, and waits again.
constexpr double LongestWaitMs = 60000;
constexpr double MsPerDay = 24.0 * 60 * 60 * 1000;

double NowMs() {
  return emscripten_get_now();
}

// The steady clock of the pointer's events is the page's clock, performance.now().
PointerEvents::Clock::time_point ClockAt(double ms) {
  return PointerEvents::Clock::time_point(
      std::chrono::duration_cast<PointerEvents::Clock::duration>(
          std::chrono::duration<double, std::milli>(ms)));
}

PointerEvents::Clock::time_point ClockNow() {
  return ClockAt(NowMs());
}

}  // namespace

WebHost::WebHost() : rgba_(static_cast<std::size_t>(ScreenWidth) * ScreenHeight * 4) {
  vk_page_start(&pendingEvents_);
  visible_ = vk_page_visible() != 0;
  lastYieldMs_ = NowMs();
}

// --- Events, ticks and turns ---

void WebHost::Service() {
  if (endFromWork_ >= 0) {
    CloseGraph();
    Halt(endFromWork_);
  }
  TakeIn();
}

void WebHost::TakeIn() {
  quickPolls_ = 0;
  nowMs_ = NowMs();
  TakeEvents();
  RunTicks(nowMs_);
}

void WebHost::EndFromWork(int code) {
  if (endFromWork_ < 0) endFromWork_ = code;
}

bool WebHost::QuickPoll() {
  return pendingEvents_ == 0 && ++quickPolls_ < QuickPolls;
}

void WebHost::TakeEvents() {
  double fields[4] = {};
  char name[32] = {};
  for (;;) {
    const auto kind = static_cast<PageEvent>(vk_page_next_event(fields, name, sizeof name));
    const int x = static_cast<int>(fields[0]);
    const int y = static_cast<int>(fields[1]);
    switch (kind) {
      case PageEvent::None:
        NoteButtons();
        return;
      case PageEvent::Moved:
        pointer_.Moved(x, y);
        break;
      case PageEvent::Pressed:
      case PageEvent::Released:
        pointer_.ButtonChanged(static_cast<int>(fields[2]), kind == PageEvent::Pressed, x, y,
                               ClockAt(fields[3]));
        break;
      case PageEvent::Key: {
        const NamedKey key = MeaningOfKeyName(name, fields[2] != 0);
        if (key.kind == NamedKey::Kind::Character) {
          PushKey(key.value);
        } else if (key.kind == NamedKey::Kind::Extended && keys_.size() + 2 <= MaxKeys) {
          PushKey(0);
          PushKey(key.value);
        }
        break;
      }
      case PageEvent::Resumed:
        // Back from the background: the tick goes on from now, and gives the sound back.
        if (tickHandler_) nextTickMs_ = NowMs() + TickPeriodMs;
        if (!visible_ && startingUp_) hiddenMs_ += NowMs() - hiddenSinceMs_;
        visible_ = true;
        soundBack_ = true;
        break;
      case PageEvent::Hidden:
        if (visible_) hiddenSinceMs_ = NowMs();
        visible_ = false;
        break;
    }
  }
}

void WebHost::RunTicks(double nowMs) {
  if (!tickHandler_ || inTick_) return;
  if (nowMs - nextTickMs_ > MostTickBacklogMs) nextTickMs_ = nowMs;
  while (tickHandler_ && nextTickMs_ <= nowMs) {
    // The speaker's changes in the handler are stamped with the tick's own time, so that the
    // tunes keep their rhythm however late the tick runs.
    inTick_ = true;
    tickMs_ = nextTickMs_;
    tickHandler_();
    if (soundBack_ && visible_) {
      soundBack_ = false;
      vk_page_sound_back(tickMs_);
    }
    inTick_ = false;
    nextTickMs_ += TickPeriodMs;
  }
}

bool WebHost::TickAwaited() const {
  // Seen again, the tick gives the sound back even when nothing plays.
  return tickHandler_ && (!tickIdle_ || !tickIdle_() || soundBack_);
}

double WebHost::UntilNextTick(double nowMs, double longest) const {
  if (!TickAwaited()) return longest;
  return std::clamp(nextTickMs_ - nowMs, 0.0, longest);
}

void WebHost::Wait(double ms) {
  if (open_ && PictureChanged()) Show();
  vk_page_wait(ms);
  lastYieldMs_ = NowMs();
  Service();
}

void WebHost::WaitForInput() {
  // The program only polls when nothing but reads of the input came since the last such wait:
  // no delay, clock, drawing, sound or cursor of its own. Then only an event (or the tick, while
  // it plays, or a change of the pointer that time brings) can change what it reads.
  const std::uint64_t changes = TheScreen().changes;
  const bool onlyPolls = activity_ == activityAtWait_ && changes == changesAtWait_;
  activityAtWait_ = activity_;
  changesAtWait_ = changes;
  const double now = NowMs();
  const bool quiet = onlyPolls && !pointer_.HasNews();
  Wait(UntilNextTick(now, quiet ? LongestWaitMs : WaitStepMs));
}

void WebHost::YieldIfDue() {
  if (NowMs() - lastYieldMs_ >= YieldIntervalMs) Wait(0);
}

// --- Screen ---

Result<Done> WebHost::OpenScreen() {
  if (!startedUp_ && !startingUp_) {
    // From here to the first screen the game calibrates its speed: only while it is seen.
    startingUp_ = true;
    hiddenSinceMs_ = NowMs();
  }
  if (!open_) {
    open_ = true;
    picture_.Forget();
    vk_page_screen(1);
    Show();
  }
  return Done{};
}

void WebHost::CloseScreen() {
  if (open_) vk_page_screen(0);
  open_ = false;
  pointer_.Clear();
  NoteButtons();
  keys_.clear();
  if (readingKeys_) vk_page_keys(0);
  readingKeys_ = false;
  TellRightButton(false);
}

void WebHost::SetCursor(const CursorOverlay& cursor) {
  Busy();
  cursor_ = cursor;
}

bool WebHost::PictureChanged() {
  const PointerState pointer = pointer_.Live();
  return picture_.Changed(TheScreen(), cursor_, pointer.x, pointer.y);
}

void WebHost::Show() {
  const Framebuffer& screen = TheScreen();
  // The cursor is where the pointer is now, even while the program still reads a moment before.
  const PointerState pointer = pointer_.Live();
  const ScreenIndices& indices = picture_.Compose(screen, cursor_, pointer.x, pointer.y);
  std::array<Rgb, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = EgaToRgb(screen.palette[i]);
  std::uint8_t* out = rgba_.data();
  for (const std::uint8_t index : indices) {
    const Rgb& rgb = colours[index & 15];
    out[0] = rgb.red;
    out[1] = rgb.green;
    out[2] = rgb.blue;
    out[3] = 255;
    out += 4;
  }
  vk_page_present(rgba_.data());
  picture_.Shown(screen, cursor_, pointer.x, pointer.y);
}

void WebHost::Present() {
  Busy();
  Service();
  if (open_ && PictureChanged()) Show();
  YieldIfDue();
}

// --- Pointer and keyboard ---

// A read that does not wait never gives the browser its turn: the search polls at every node, and
// its inner loop stays free of Asyncify (BetweenSteps gives the turns).
PointerState WebHost::ReadPointer(bool mayWait) {
  if (!mayWait) {
    // May come from inside the search, which cannot unwind: takes in the events and runs the
    // ticks, no more.
    if (!QuickPoll()) TakeIn();
    const PointerState now = pointer_.Read(ClockAt(nowMs_));
    NoteButtons();
    return now;
  }
  Service();
  if (!pointer_.HasNews()) {
    WaitForInput();
  } else {
    YieldIfDue();
  }
  const PointerState now = pointer_.Read(ClockNow());
  NoteButtons();
  return now;
}

bool WebHost::TakeButtonChange(ButtonChange& change) {
  const bool taken = pointer_.Take(change);
  if (taken) NoteButtons();
  return taken;
}

void WebHost::BetweenSteps() {
  Service();
  YieldIfDue();
}

void WebHost::NoteButtons() {
  SetPollBits(pollWord_, LeftButton | RightButton,
              static_cast<std::uint32_t>(pointer_.ButtonsAstir()));
}

void WebHost::MovePointer(int x, int y) {
  Busy();
  // Motion that came before the move must not undo it.
  TakeEvents();
  pointer_.Placed(x, y);
}

void WebHost::ConfinePointer(const ScreenRect& area) {
  Busy();
  pointer_.Confine(area);
}

void WebHost::PushKey(int key) {
  // Keys typed while no screen reads them are not kept for the next that does.
  if (readingKeys_ && keys_.size() < MaxKeys) keys_.push_back(key);
}

int WebHost::ReadKey() {
  for (;;) {
    Service();
    if (!keys_.empty()) {
      const int key = keys_.front();
      keys_.pop_front();
      return key;
    }
    // No screen to type on: as with no user at a terminal, Enter.
    if (!open_) return 13;
    // Only a key can end this wait (or the tick, while it plays).
    Wait(UntilNextTick(NowMs(), LongestWaitMs));
  }
}

void WebHost::TellRightButton(bool ends) {
  if (ends == rightEnds_) return;
  rightEnds_ = ends;
  vk_page_right_ends(ends ? 1 : 0);
}

// --- Time ---

double WebHost::StartUpMs() const {
  const double now = NowMs();
  return now - hiddenMs_ - (visible_ ? 0 : now - hiddenSinceMs_);
}

void WebHost::WaitUntilSeen() {
  Service();
  if (visible_) return;
  const std::string_view what = "until seen";
  vk_page_announce("hold", what.data(), static_cast<int>(what.size()));
  while (!visible_) Wait(LongestWaitMs);
  vk_page_announce("hold", "", 0);
}

void WebHost::DelayStartingUp(int ms) {
  WaitUntilSeen();
  const double deadline = StartUpMs() + ms;
  for (;;) {
    Service();
    if (!visible_) WaitUntilSeen();
    const double now = StartUpMs();
    if (now >= deadline) return;
    Wait(UntilNextTick(NowMs(), deadline - now));
  }
}

void WebHost::Delay(int ms) {
  Busy();
  if (startingUp_) {
    DelayStartingUp(ms);
    return;
  }
  const double deadline = NowMs() + ms;
  for (;;) {
    Service();
    const double now = NowMs();
    if (now >= deadline) return;
    Wait(UntilNextTick(now, deadline - now));
  }
}

TimeOfDay WebHost::Now() {
  Busy();
  if (startingUp_) WaitUntilSeen();
  Service();
  int fields[4] = {};
  vk_page_time_of_day(fields);
  // The time of day less the time the page was hidden while the game started.
  double ms = ((fields[0] * 60.0 + fields[1]) * 60 + std::min(fields[2], 59)) * 1000 + fields[3];
  ms = std::fmod(ms - hiddenMs_, MsPerDay);
  if (ms < 0) ms += MsPerDay;
  const auto whole = static_cast<std::int64_t>(ms);
  TimeOfDay time;
  time.hour = static_cast<std::uint16_t>(whole / 3600000);
  time.minute = static_cast<std::uint16_t>(whole / 60000 % 60);
  time.second = static_cast<std::uint16_t>(whole / 1000 % 60);
  time.hundredths = static_cast<std::uint16_t>(whole % 1000 / 10);
  return time;
}

bool WebHost::SeedOverride(std::uint64_t& seed) {
  double given = 0;
  if (!vk_page_seed(&given)) return false;
  seed = static_cast<std::uint64_t>(given);
  return true;
}

void WebHost::SetTickHandler(void (*handler)()) {
  Busy();
  if (handler && !tickHandler_) nextTickMs_ = NowMs() + TickPeriodMs;
  tickHandler_ = handler;
}

// --- Sound ---

void WebHost::Speaker(double hz, bool music, int value) {
  if (!inTick_) Busy();
  vk_page_tone(hz, music ? 1 : 0, value, inTick_ ? tickMs_ : NowMs());
}

void WebHost::Tone(int hz) {
  sounding_.Started(SpeakerSource::Tone);
  Speaker(hz > 0 ? hz : 0, false, hz);
}

void WebHost::ToneOff() {
  if (sounding_.Stopped(SpeakerSource::Tone)) Speaker(0, false, 0);
}

void WebHost::SpeakerTone(int divisor) {
  sounding_.Started(SpeakerSource::Music);
  Speaker(SpeakerHz(divisor), true, divisor);
}

void WebHost::SpeakerOff() {
  if (sounding_.Stopped(SpeakerSource::Music)) Speaker(0, true, 0);
}

// --- Announcements ---

void WebHost::ScreenShown(const ShownScreen& screen) {
  Busy();
  if (startingUp_) {
    startingUp_ = false;
    startedUp_ = true;
  }
  const std::string name = ScreenName(screen);
  vk_page_announce("screen", name.data(), static_cast<int>(name.size()));
  // The names screen is the one that reads the keyboard.
  const bool reading = screen.kind == ScreenKind::Names;
  if (reading != readingKeys_) {
    readingKeys_ = reading;
    keys_.clear();
    vk_page_keys(reading ? 1 : 0);
  }
}

void WebHost::RightButtonEndsProgram(bool ends) {
  Busy();
  TellRightButton(ends);
}

void WebHost::EntryStarted(int row) {
  Busy();
  const std::string text = std::to_string(row);
  vk_page_announce("row", text.data(), static_cast<int>(text.size()));
}

// --- Text screen ---

void WebHost::TextWrite(std::string_view text) {
  Busy();
  vk_page_text(text.data(), static_cast<int>(text.size()));
}

void WebHost::TextClear() {
  vk_page_text_clear();
}

std::string WebHost::TextReadLine() {
  // The page has no line to type: as with no user at a terminal.
  return {};
}

// --- Ending ---

void WebHost::End(int code) {
  if (open_) CloseScreen();
  vk_page_tone(0, 0, 0, NowMs());
  vk_page_end(code);
  for (;;) vk_page_halt();
}
