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
#include "platform/pointer_sampler.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;
class SpeakerSynth;

// How the 640 x 480 picture fills a window or a screen that is not a whole multiple of it.
enum class ScaleFilter {
  Whole,  // the largest whole multiple that fits, centred on black: every pixel the same size
  Sharp,  // a whole multiple up, then a smooth step down to the size that fills the window
};

struct SdlHostOptions {
  int scale = 0;  // pixels of the window per pixel of the game; 0: the largest that fits
  bool fullscreen = false;
  bool mute = false;  // no sound device at all
  ScaleFilter filter = ScaleFilter::Whole;
  // Called on the program's thread when the player switches between the window and the whole
  // screen (F11, Alt+Enter), with the new state, so that the choice can be kept.
  std::function<void(bool fullscreen)> fullscreenChanged;
};

// The window is titled so.
inline constexpr const char* WindowTitle = "The Ultimate Vorlen Kesh";

// The largest whole scale at which the 640 x 480 screen fits in the given area; at least 1.
int ScaleThatFits(int width, int height);

// The program's thread makes every call but the speaker's, which also come from the tick.
// Closing the window, SIGINT and SIGTERM end the program through Halt(1) at the next call the
// program makes.
class SdlHost final : public Host {
 public:
  explicit SdlHost(const SdlHostOptions& options);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  bool OpenScreen(std::string& reason) override;
  void CloseScreen() override;
  void Present() override;
  void SetCursor(const CursorOverlay& cursor) override;

  PointerState ReadPointer(bool mayWait) override;
  PointerState ReadPosition() override;
  void MovePointer(int x, int y) override;
  void ConfinePointer(const ScreenRect& area) override;
  int ReadKey() override;

  void Delay(int ms) override;
  TimeOfDay Now() override;
  void SetTickHandler(void (*handler)()) override;

  void Tone(int hz) override;
  void ToneOff() override;
  void SpeakerTone(int divisor) override;
  void SpeakerOff() override;

  void TextWrite(std::string_view text) override;
  void TextClear() override;
  std::string TextReadLine() override;

  [[noreturn]] void End(int code) override;

 private:
  using Clock = std::chrono::steady_clock;

  bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }
  void EndIfAsked();

  void OpenAudio();
  void CloseAudio();
  void Speaker(double hz);
  static void AudioCallback(void* host, std::uint8_t* stream, int length);

  void StartTick();
  void StopTick();
  void TickLoop();

  void PumpEvents();
  void PumpIfDue();
  void HandleEvent(const SDL_Event& event);
  void WaitForEvents(int maxMs);
  void TakeQueuedEvents();
  void WaitOnEvents(int timeoutMs);
  void PushKey(int key);
  void ToggleFullscreen();

  void ConfineRealPointer();
  void WarpRealPointer(int x, int y);
  bool PictureChanged();
  bool PresentDue(Clock::time_point now);
  void PresentIfDue();
  void Render();
  void DestroyWindow();

  const SdlHostOptions options_;
  const std::thread::id mainThread_;
  bool halting_ = false;

  // --- Window ---
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool fullscreen_ = false;
  std::unique_ptr<ScreenIndices> composed_;
  // The game's pixels as last shown, so that a picture drawn and taken away again in the
  // meantime (an effect in exclusive-or, a text painted over) is not shown once more.
  std::unique_ptr<ScreenIndices> shownPixels_;
  CursorOverlay cursor_;
  // What the window shows now.
  bool shown_ = false;
  bool exposed_ = false;  // the window needs drawing again whatever changed
  std::uint64_t shownChanges_ = 0;
  std::array<std::uint8_t, 16> shownPalette_{};
  CursorOverlay shownCursor_;
  int shownX_ = -1;
  int shownY_ = -1;
  Clock::time_point lastPresent_{};
  Clock::time_point lastPump_{};

  // --- Pointer and keys ---
  // The mouse's events, and what each read of the program sees of them.
  PointerSampler pointer_;
  // The user let the pointer go (Ctrl+F10): it is not held in the window until the next press
  // there.
  bool pointerReleased_ = false;
  std::deque<int> keys_;

  // --- Sound ---
  std::uint32_t audioDevice_ = 0;
  std::unique_ptr<SpeakerSynth> synth_;

  // --- Tick ---
  std::mutex handlerMutex_;  // held while the handler runs
  void (*handler_)() = nullptr;
  std::atomic<bool> tickStop_{false};
  std::thread tickThread_;
};
