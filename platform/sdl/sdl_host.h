// The SDL host: the game's screen in a window scaled up for today's displays, the mouse and
// keyboard, the speaker through the sound card, the steady clock and the 18.2 Hz tick.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/cursor_overlay.h"
#include "platform/host.h"
#include "platform/hosting/key_names.h"
#include "platform/hosting/picture.h"
#include "platform/hosting/pointer_events.h"
#include "platform/hosting/presented_picture.h"
#include "platform/sdl/sdl_speaker.h"
#include "platform/sdl/tick_thread.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

struct SdlHostOptions {
  int scale = 0;  // pixels of the window per pixel of the game; 0: the largest that fits
  bool fullscreen = false;
  bool mute = false;  // no sound device at all
  ScaleFilter filter = ScaleFilter::Whole;
  // Called on the program's thread when the player switches between the window and the whole
  // screen (F11, Alt+Enter), with the new state, so that the choice can be kept.
  std::function<void(bool fullscreen)> fullscreenChanged;
  // Called on the program's thread with a line for each thing a tool driving the window needs to
  // know: "screen NAME" as each screen takes over the pointer, "entry R" as the code entry starts
  // on row R (as the headless runner's trace has them), and "picture X Y W H" whenever the
  // game's picture takes another place in the window (in the window's pixels).
  std::function<void(const std::string& line)> announce;
};

// The window is titled so.
inline constexpr const char* WindowTitle = "The Ultimate Vorlen Kesh";

// Why no window could be opened, in the words of the one line the game shows: `display` and
// `waylandDisplay` are the variables DISPLAY and WAYLAND_DISPLAY (empty when not set),
// `xServerListens` whether an X server takes connections at the local display DISPLAY names,
// and `detail` the first line the display's libraries wrote while they failed (or empty).
std::string NoDisplayReason(const std::string& display, const std::string& waylandDisplay,
                            bool xServerListens, const std::string& detail);

// The path of the socket of the local X display that DISPLAY names (":5", ":5.0", "unix:5"), or
// empty for a display on another host or a name that is not one.
std::string XDisplaySocket(const std::string& display);

// The program's thread makes every call but the speaker's, which also come from the tick.
// Closing the window, SIGINT and SIGTERM end the program through Halt(1) at the next call the
// program makes.
class SdlHost final : public Host {
 public:
  explicit SdlHost(const SdlHostOptions& options);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  Result<Done> OpenScreen() override;
  void CloseScreen() override;
  void Present() override;
  void SetCursor(const CursorOverlay& cursor) override;

  PointerState ReadPointer(bool mayWait) override;
  bool TakeButtonChange(ButtonChange& change) override;
  std::atomic<std::uint32_t>& PollWord() override;
  void BetweenSteps() override;
  void MovePointer(int x, int y) override;
  void ConfinePointer(const ScreenRect& area) override;
  int ReadKey() override;

  void Delay(int ms) override;
  TimeOfDay Now() override;
  void SetTickHandler(void (*handler)()) override;
  void SetTickIdleTest(bool (*idle)()) override;
  void MusicStarted(std::string_view tune) override;

  void Tone(int hz) override;
  void ToneOff() override;
  void SpeakerTone(int divisor) override;
  void SpeakerOff() override;

  void ScreenShown(const ShownScreen& screen) override;
  void EntryStarted(int row) override;

  void TextWrite(std::string_view text) override;
  void TextClear() override;
  std::string TextReadLine() override;

  [[noreturn]] void End(int code) override;

 private:
  using Clock = std::chrono::steady_clock;

  bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }
  void EndIfAsked();

  void PumpEvents();
  void PumpIfDue();
  // The poll word's buttons as the pointer's events hold them now.
  void NoteButtons();
  // Sleeps until the time, or until the window's events, a signal or the window's close come.
  void SleepUntil(Clock::time_point until);
  Clock::time_point PresentAt();
  void HandleEvent(const SDL_Event& event);
  void TakeQueuedEvents();
  void PushKey(int key);
  void ToggleFullscreen();

  // Mouse events in the game's coordinates, as the picture shown maps them.
  void ToGameCoordinates(SDL_Event& event) const;
  WindowGeometry PointerGeometry() const;
  void ConfineRealPointer();
  void WarpRealPointer(int x, int y);
  bool PictureChanged();
  bool PresentDue(Clock::time_point now);
  void PresentIfDue();
  void Render();
  // Puts the composed picture on the window: only the parts that changed since the last time,
  // unless the window needs it all.
  void ShowPicture(const ScreenIndices& indices, const std::array<std::uint8_t, 16>& palette);
  void DestroyWindow();

  const SdlHostOptions options_;
  const std::thread::id mainThread_;
  bool halting_ = false;

  // --- Window ---
  SDL_Window* window_ = nullptr;
  // The descriptor of the display's connection that the window's events come in on (-1: none).
  int displayFd_ = -1;
  // The window's pixels (SDL's), which the game's picture is scaled into, part by part.
  SDL_Surface* surface_ = nullptr;
  std::unique_ptr<PictureScaler> scaler_;
  // The size of the window's pixels the scaler was made for.
  int scaledWidth_ = 0;
  int scaledHeight_ = 0;
  // The picture's place last told through options_.announce.
  Viewport announcedPicture_;
  bool redrawAll_ = true;  // the window's pixels must all be drawn again
  bool fullscreen_ = false;
  CursorOverlay cursor_;
  // What the window shows now.
  PresentedPicture picture_;
  bool exposed_ = false;  // the window needs drawing again whatever changed
  Clock::time_point lastPresent_{};
  Clock::time_point lastPump_{};
  // The framebuffer's changes when a read last waited: a loop that draws between its reads
  // animates.
  std::uint64_t changesAtWait_ = 0;

  // --- Pointer and keys ---
  // The mouse's events, kept for the driver.
  PointerEvents pointer_;
  // The user let the pointer go (Ctrl+F10): it is not held in the window until the next press
  // there.
  bool pointerReleased_ = false;
  std::deque<int> keys_;

  SdlSpeaker speaker_;
  // Started last and stopped first: it fades the speaker out when it ends the process itself.
  TickThread tick_{[this] { speaker_.FadeOut(std::chrono::milliseconds(15)); }};
};
