// The SDL host: window, pointer, keyboard, clock, tick and speaker over SDL2 and POSIX.
#include "platform/sdl/sdl_host.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/desktop/screenshot.h"
#include "platform/desktop/standard_output.h"
#include "platform/graphics.h"
#include "platform/hosting/speaker_synth.h"
#include "platform/runtime.h"
#include "platform/sdl/display_closed.h"
#include "platform/sdl/display_fd.h"
#include "platform/sdl/end_request.h"
#include "platform/sdl/key_mapping.h"
#include "platform/sdl/stderr_captured.h"
#include "platform/sdl/window_icon.h"

namespace {

using namespace std::chrono_literals;

// Presentation at most at the display's rate.
constexpr auto FrameTime = 16ms;
// Events are pumped at most this often, so that a busy poll of the pointer costs nothing.
constexpr auto PumpInterval = 1ms;
// How long a read that waits sleeps when nothing is new but the program drew since its last
// such read: a loop that animates as it waits (the intro's creeping line) keeps its pace. A read
// of a loop that only waits sleeps until something comes.
constexpr auto AnimationStep = 10ms;
// How often a wait looks for events where the display gives no descriptor to sleep on.
constexpr auto EventPoll = 5ms;
constexpr auto Forever = std::chrono::steady_clock::time_point::max();
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Whether something takes connections on the local socket (the abstract one of Linux first, as
// libxcb tries it, then the file).
bool SocketListens(const std::string& path) {
  for (const bool abstract : {true, false}) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.size() + offset >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    close(fd);
    if (connected) return true;
  }
  return false;
}

// The video drivers that can show a window to someone, in SDL's order of preference, unless the
// user chose one with SDL_VIDEODRIVER. SDL would otherwise fall back to a driver that opens a
// window nobody sees (offscreen, dummy), and the game would wait there for a click forever.
std::string DisplayDrivers() {
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
  // Without either, Wayland has no socket to look for, and its library only complains.
  const bool waylandPossible =
      (runtimeDir && *runtimeDir) || (waylandDisplay && *waylandDisplay == '/');
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    if (name == "wayland" && !waylandPossible) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  return drivers;
}

int ButtonBit(std::uint8_t button) {
  if (button == SDL_BUTTON_LEFT) return LeftButton;
  if (button == SDL_BUTTON_RIGHT) return RightButton;
  return 0;
}

}  // namespace

std::string XDisplaySocket(const std::string& display) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string::npos) return {};
  const std::string host = display.substr(0, colon);
  if (!host.empty() && host != "unix") return {};
  const std::string rest = display.substr(colon + 1);
  const std::size_t digits = rest.find_first_not_of("0123456789");
  const std::string number = rest.substr(0, digits);
  if (number.empty() || (digits != std::string::npos && rest[digits] != '.')) return {};
  return "/tmp/.X11-unix/X" + number;
}

std::string NoDisplayReason(const std::string& display, const std::string& waylandDisplay,
                            bool xServerListens, const std::string& detail) {
  const std::string because = detail.empty() ? "" : " (" + detail + ")";
  if (display.empty() && waylandDisplay.empty()) {
    return "no display: DISPLAY and WAYLAND_DISPLAY are not set";
  }
  if (!display.empty()) {
    if (XDisplaySocket(display).empty()) {
      return "no display: the X server at " + display +
             " cannot be reached or refused the connection" + because;
    }
    if (!xServerListens) return "no display: there is no X server at " + display;
    return "no display: the X server at " + display + " refused the connection" + because;
  }
  return "no display: the Wayland display " + waylandDisplay + " cannot be reached" + because;
}

SdlHost::SdlHost(const SdlHostOptions& options)
    : options_(options), mainThread_(std::this_thread::get_id()), fullscreen_(options.fullscreen) {
  // The program ends by its own Halt on these signals; SDL must not take them over.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  InstallEndSignals();
  // The tick runs from the start, for the music player's handler that the program sets before
  // it opens the screen, and to end the program on a signal; the sound device opens after the
  // screen, and the tick's speaker calls are silent until then.
  tick_.Start();
}

SdlHost::~SdlHost() {
  speaker_.Close();
  tick_.Stop();
  DestroyWindow();
  SDL_Quit();
}

void SdlHost::EndIfAsked() {
  if (!EndRequested() || halting_ || !OnMainThread()) return;
  halting_ = true;
  MarkEnding();
  Halt(1);
}

// --- Sound ---

void SdlHost::Tone(int hz) {
  EndIfAsked();
  speaker_.Play(hz > 0 ? hz : 0);
}

void SdlHost::ToneOff() {
  EndIfAsked();
  speaker_.Play(0);
}

void SdlHost::SpeakerTone(int divisor) {
  EndIfAsked();
  speaker_.Play(SpeakerHz(divisor));
}

void SdlHost::SpeakerOff() {
  EndIfAsked();
  speaker_.Play(0);
}

// --- Tick ---

void SdlHost::SetTickHandler(void (*handler)()) {
  tick_.SetHandler(handler);
}

void SdlHost::SetTickIdleTest(bool (*idle)()) {
  tick_.SetIdleTest(idle);
}

void SdlHost::MusicStarted(std::string_view tune) {
  (void)tune;
  tick_.TicksWanted();
}

// --- Screen ---

Result<Done> SdlHost::OpenScreen() {
  EndIfAsked();
  if (window_) return Done{};
  // For the window's pixels SDL may go through a renderer of its own (where the display has no
  // other way): no waiting for the display's refresh there, and no smoothing of its one-to-one
  // copy.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  const std::string chosen = Variable("SDL_VIDEODRIVER");
  if (chosen.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, DisplayDrivers().c_str());
  {
    StderrCaptured held;
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    const std::string written = held.Release();
    if (!started) {
      const std::string error = OneLine(SDL_GetError());
      if (!chosen.empty()) {
        return Failure("no display: the video driver " + chosen + " does not start (" + error +
                       ")");
      }
      const std::string display = Variable("DISPLAY");
      const std::string socket = XDisplaySocket(display);
      return Failure(NoDisplayReason(display, Variable("WAYLAND_DISPLAY"),
                                     !socket.empty() && SocketListens(socket), FirstLine(written)));
    }
    if (!written.empty()) std::fputs(written.c_str(), stderr);
  }
  // On X11 the window's pixels go to the X server in shared memory, only the parts that changed;
  // through an OpenGL texture (SDL's choice where it finds an accelerated renderer) the whole
  // window would be drawn again at each change.
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }

  int scale = options_.scale > 0 ? options_.scale : 1;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    std::string note;
    scale = WindowScale(options_.scale, usable.w, usable.h, note);
    if (!note.empty()) std::fprintf(stderr, "%s\n", note.c_str());
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             ScreenWidth * scale, ScreenHeight * scale, flags);
  if (!window_ || !SDL_GetWindowSurface(window_)) {
    const std::string reason = "the window cannot be opened: " + OneLine(SDL_GetError());
    DestroyWindow();
    return Failure(reason);
  }
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(WindowIconPixels), WindowIconSide, WindowIconSide, 32,
      WindowIconSide * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
  EndWhenTheDisplayCloses(window_);
  SDL_SetWindowMinimumSize(window_, ScreenWidth / 2, ScreenHeight / 2);
  displayFd_ = DisplayFd(window_);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  picture_.Forget();
  redrawAll_ = true;
  lastPump_ = Clock::now();
  Render();
  // After the screen, so that the first line a user without a display sees is about the display.
  if (!options_.mute) speaker_.Open();
  return Done{};
}

void SdlHost::DestroyWindow() {
  if (window_) SDL_DestroyWindow(window_);
  const bool hadVideo = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  window_ = nullptr;
  displayFd_ = -1;
  surface_ = nullptr;
  scaler_.reset();
  if (hadVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlHost::CloseScreen() {
  if (window_) SDL_StopTextInput();
  DestroyWindow();
  pointer_.Clear();
  NoteButtons();
  keys_.clear();
}

void SdlHost::ScreenShown(const ShownScreen& screen) {
  if (options_.announce) options_.announce("screen " + ScreenName(screen));
}

void SdlHost::EntryStarted(int row) {
  if (options_.announce) options_.announce("entry " + std::to_string(row));
}

void SdlHost::SetCursor(const CursorOverlay& cursor) {
  cursor_ = cursor;
}

bool SdlHost::PictureChanged() {
  if (exposed_) return true;
  const PointerState pointer = pointer_.Live();
  return picture_.Changed(TheScreen(), cursor_, pointer.x, pointer.y);
}

bool SdlHost::PresentDue(Clock::time_point now) {
  return now - lastPresent_ >= FrameTime && PictureChanged();
}

void SdlHost::PresentIfDue() {
  if (window_ && PresentDue(Clock::now())) Render();
}

void SdlHost::Present() {
  EndIfAsked();
  PumpIfDue();
  if (window_ && PictureChanged()) Render();
}

void SdlHost::Render() {
  const Framebuffer& screen = TheScreen();
  // The cursor is where the mouse is now, even while the program still reads a moment before.
  const PointerState pointer = pointer_.Live();
  ShowPicture(picture_.Compose(screen, cursor_, pointer.x, pointer.y), screen.palette);
  picture_.Shown(screen, cursor_, pointer.x, pointer.y);
  exposed_ = false;
  lastPresent_ = Clock::now();
}

void SdlHost::ShowPicture(const ScreenIndices& indices,
                          const std::array<std::uint8_t, 16>& palette) {
  // SDL makes the window's pixels again when the window's size changed.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) {
    redrawAll_ = true;
    return;
  }
  bool all = redrawAll_ || exposed_ || !picture_.Any() || palette != picture_.Palette();
  if (surface != surface_ || !scaler_ || surface->w != scaledWidth_ ||
      surface->h != scaledHeight_) {
    surface_ = surface;
    scaledWidth_ = surface->w;
    scaledHeight_ = surface->h;
    scaler_ = std::make_unique<PictureScaler>(surface->w, surface->h, options_.filter);
    all = true;
    const Viewport picture = scaler_->Picture();
    if (options_.announce && picture != announcedPicture_) {
      announcedPicture_ = picture;
      options_.announce("picture " + std::to_string(picture.x) + ' ' + std::to_string(picture.y) +
                        ' ' + std::to_string(picture.w) + ' ' + std::to_string(picture.h));
    }
  }

  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Rgb rgb = EgaToRgb(palette[i]);
    colours[i] =
        0xFF000000u | (std::uint32_t{rgb.red} << 16) | (std::uint32_t{rgb.green} << 8) | rgb.blue;
  }
  std::vector<Viewport> parts;
  if (all) {
    parts.push_back(scaler_->Picture());
  } else {
    for (const ScreenRect& area : ChangedAreas(picture_.Picture(), indices)) {
      const Viewport part = scaler_->Covering(area);
      if (part.w > 0) parts.push_back(part);
    }
    if (parts.empty()) return;
  }

  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
    redrawAll_ = true;
    return;
  }
  if (all) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  // Pixels of 0xAARRGGBB (or 0xXXRRGGBB) are written in place; any other kind of pixel through
  // a conversion of each part.
  const Uint32 format = surface->format->format;
  const bool direct = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
  std::vector<std::uint32_t> converted;
  std::vector<SDL_Rect> rects;
  for (const Viewport& part : parts) {
    auto* at = static_cast<std::uint8_t*>(surface->pixels) +
               static_cast<std::ptrdiff_t>(part.y) * surface->pitch +
               static_cast<std::ptrdiff_t>(part.x) * surface->format->BytesPerPixel;
    if (direct) {
      scaler_->Draw(indices, colours, part, reinterpret_cast<std::uint32_t*>(at),
                    surface->pitch / 4);
    } else {
      converted.resize(static_cast<std::size_t>(part.w) * static_cast<std::size_t>(part.h));
      scaler_->Draw(indices, colours, part, converted.data(), part.w);
      SDL_ConvertPixels(part.w, part.h, SDL_PIXELFORMAT_ARGB8888, converted.data(), part.w * 4,
                        format, at, surface->pitch);
    }
    rects.push_back({part.x, part.y, part.w, part.h});
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  const int put =
      all ? SDL_UpdateWindowSurface(window_)
          : SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  // A window that changed its size meanwhile is drawn again in all its new pixels.
  redrawAll_ = put != 0;
}

void SdlHost::ToggleFullscreen() {
  // From what the window is now: the window manager may have changed it by itself.
  fullscreen_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // The pointer is held where the picture will be once the window has its new size.
  exposed_ = true;
  if (options_.fullscreenChanged) options_.fullscreenChanged(fullscreen_);
}

// --- Events ---

void SdlHost::PumpEvents() {
  lastPump_ = Clock::now();
  if (!window_) return;
  SDL_PumpEvents();
  TakeQueuedEvents();
}

void SdlHost::PumpIfDue() {
  // The poll word's request to be called is answered here.
  std::atomic<std::uint32_t>& word = ProgramPollWord();
  if ((word.load(std::memory_order_relaxed) & HostWantsCall) != 0) {
    word.fetch_and(~HostWantsCall, std::memory_order_relaxed);
  }
  if (Clock::now() - lastPump_ >= PumpInterval) {
    PumpEvents();
  } else {
    EndIfAsked();
  }
}

void SdlHost::NoteButtons() {
  SetPollBits(ProgramPollWord(), LeftButton | RightButton,
              static_cast<std::uint32_t>(pointer_.ButtonsAstir()));
}

std::atomic<std::uint32_t>& SdlHost::PollWord() {
  return ProgramPollWord();
}

void SdlHost::BetweenSteps() {
  if ((ProgramPollWord().load(std::memory_order_relaxed) & HostWantsCall) == 0) return;
  PumpIfDue();
  PresentIfDue();
}

void SdlHost::TakeQueuedEvents() {
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    ToGameCoordinates(event);
    HandleEvent(event);
  }
  NoteButtons();
  EndIfAsked();
}

// Sleeps until `until` (Forever: for as long as nothing comes) or until something comes that can
// wake the program: an event of the window, on its display's connection, or a request to end, on
// the wake descriptor. Nothing else wakes the program's thread. SDL's own wait is not used: on
// X11 it wakes itself with an event sent over a second connection to the server, which may reach
// the server after the window is gone when the game ends right after it, and the error then ends
// the program with a report of its own. Here the display's descriptor is only read.
void SdlHost::SleepUntil(Clock::time_point until) {
  for (;;) {
    // Everything the display has sent is taken first, and what the program asked of it sent, so
    // that the sleep below is on news.
    if (window_) SDL_PumpEvents();
    if ((window_ && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) || EndRequested()) break;
    const Clock::time_point now = Clock::now();
    if (now >= until) break;
    Clock::duration left = until == Forever ? Clock::duration::max() : until - now;
    pollfd ready[2] = {{ProgramWakeFd(), POLLIN, 0}, {displayFd_, POLLIN, 0}};
    const bool onDisplay = window_ && displayFd_ >= 0;
    // A window whose events come on no descriptor is looked at in steps.
    if (window_ && !onDisplay) left = std::min<Clock::duration>(left, EventPoll);
    timespec step{};
    timespec* timeout = nullptr;
    if (left != Clock::duration::max()) {
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
      step.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
      step.tv_nsec = static_cast<long>(ns % 1'000'000'000);
      timeout = &step;
    }
    tick_.ProgramWaits(true);
    const int woken = ppoll(ready, onDisplay ? 2 : 1, timeout, nullptr);
    tick_.ProgramWaits(false);
    if (woken > 0 && (ready[0].revents & POLLIN) != 0) DrainProgramWake();
  }
  lastPump_ = Clock::now();
  TakeQueuedEvents();
}

// When the picture waits to be shown: at once when it changed and the last presentation is a
// frame ago, else at the next frame; Forever when it has not changed.
SdlHost::Clock::time_point SdlHost::PresentAt() {
  if (!window_ || !PictureChanged()) return Forever;
  return lastPresent_ + FrameTime;
}

void SdlHost::PushKey(int key) {
  if (keys_.size() < MaxKeys) keys_.push_back(key);
}

void SdlHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      RequestEnd();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        RequestEnd();
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                 event.window.event == SDL_WINDOWEVENT_SHOWN ||
                 event.window.event == SDL_WINDOWEVENT_RESTORED) {
        exposed_ = true;
      }
      // The pointer is held in the picture while the window has the focus, wherever the
      // picture is now.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_MOVED ||
          event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
          event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        ConfineRealPointer();
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      exposed_ = true;
      break;
    case SDL_MOUSEMOTION:
      pointer_.Moved(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (down && pointerReleased_) {
        // A press in the window takes the pointer back.
        pointerReleased_ = false;
        ConfineRealPointer();
      }
      const int bit = ButtonBit(event.button.button);
      if (bit == 0) break;
      pointer_.ButtonChanged(bit, down, event.button.x, event.button.y, Clock::now());
      break;
    }
    case SDL_KEYDOWN: {
      const KeyMeaning meaning = MeaningOfKey(event.key.keysym.sym, event.key.keysym.mod);
      switch (meaning.kind) {
        case KeyMeaning::Kind::Character:
          PushKey(meaning.value);
          break;
        case KeyMeaning::Kind::Extended:
          if (keys_.size() + 2 <= MaxKeys) {
            PushKey(0);
            PushKey(meaning.value);
          }
          break;
        case KeyMeaning::Kind::ToggleFullscreen:
          if (!event.key.repeat) ToggleFullscreen();
          break;
        case KeyMeaning::Kind::Screenshot:
          if (!event.key.repeat) {
            const PointerState pointer = pointer_.Live();
            TakeScreenshot(TheScreen(), cursor_, pointer.x, pointer.y);
          }
          break;
        case KeyMeaning::Kind::ReleasePointer:
          pointerReleased_ = true;
          ConfineRealPointer();
          break;
        case KeyMeaning::Kind::Ignored:
          break;
      }
      break;
    }
    case SDL_TEXTINPUT:
      for (const int key : KeysOfText(event.text.text)) PushKey(key);
      break;
    default:
      break;
  }
}

// --- Pointer and keyboard ---

// The window as it is now, which the picture fills at its next drawing: a press right after a
// resize lands where the picture is about to be.
WindowGeometry SdlHost::PointerGeometry() const {
  WindowGeometry geometry;
  SDL_GetWindowSize(window_, &geometry.windowWidth, &geometry.windowHeight);
  SDL_GetWindowSizeInPixels(window_, &geometry.drawableWidth, &geometry.drawableHeight);
  geometry.filter = options_.filter;
  return geometry;
}

void SdlHost::ToGameCoordinates(SDL_Event& event) const {
  const bool motion = event.type == SDL_MOUSEMOTION;
  if (!window_ ||
      !(motion || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)) {
    return;
  }
  const WindowGeometry geometry = PointerGeometry();
  if (motion) {
    const WindowPoint at = WindowToGame(geometry, event.motion.x, event.motion.y);
    const WindowPoint from = WindowToGame(geometry, event.motion.x - event.motion.xrel,
                                          event.motion.y - event.motion.yrel);
    event.motion.x = at.x;
    event.motion.y = at.y;
    event.motion.xrel = at.x - from.x;
    event.motion.yrel = at.y - from.y;
  } else {
    const WindowPoint at = WindowToGame(geometry, event.button.x, event.button.y);
    event.button.x = at.x;
    event.button.y = at.y;
  }
}

// The real pointer is kept inside the confinement as the window shows it, so that it turns back
// at the edge as the game's cursor does, with no stretch where the cursor stands still; not
// while the window is without the focus, or after the user let it go. The window system holds a
// pointer only once it is inside: one that is outside (the area or the picture changed) is put
// where the cursor is.
void SdlHost::ConfineRealPointer() {
  if (!window_) return;
  const bool focused = (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
  if (!focused || pointerReleased_) {
    SDL_SetWindowMouseRect(window_, nullptr);
    return;
  }
  const Viewport area = AreaInWindow(PointerGeometry(), pointer_.Bounds());
  const SDL_Rect rect{area.x, area.y, area.w, area.h};
  int globalX = 0;
  int globalY = 0;
  int windowX = 0;
  int windowY = 0;
  SDL_GetGlobalMouseState(&globalX, &globalY);
  SDL_GetWindowPosition(window_, &windowX, &windowY);
  const SDL_Point real{globalX - windowX, globalY - windowY};
  if (!SDL_PointInRect(&real, &rect)) {
    // The rectangle held so far would stop the warp at its edge.
    SDL_SetWindowMouseRect(window_, nullptr);
    const PointerState cursor = pointer_.Live();
    WarpRealPointer(cursor.x, cursor.y);
  }
  SDL_SetWindowMouseRect(window_, &rect);
}

// To the middle of the game's pixel, so that the motion the warp causes maps back to it at any
// scale.
void SdlHost::WarpRealPointer(int x, int y) {
  const WindowPoint at = GameToWindow(PointerGeometry(), x, y);
  SDL_WarpMouseInWindow(window_, at.x, at.y);
}

PointerState SdlHost::ReadPointer(bool mayWait) {
  EndIfAsked();
  PumpIfDue();
  PresentIfDue();
  if (mayWait && !pointer_.HasNews()) {
    // Nothing new: a loop that drew since its last such read animates, and waits a step; so does
    // one while the mouse driver keeps a press, which one of its looks may be yet to answer. One
    // that only waits sleeps until the window has news, or until its picture is to be shown.
    const std::uint64_t changes = TheScreen().changes;
    const bool drew = changes != changesAtWait_;
    changesAtWait_ = changes;
    const bool kept = (ProgramPollWord().load(std::memory_order_relaxed) &
                       DriverKeeps(LeftButton | RightButton)) != 0;
    SleepUntil(std::min(drew || kept ? Clock::now() + AnimationStep : Forever, PresentAt()));
    PresentIfDue();
  }
  const PointerState now = pointer_.Read(Clock::now());
  NoteButtons();
  return now;
}

bool SdlHost::TakeButtonChange(ButtonChange& change) {
  const bool taken = pointer_.Take(change);
  if (taken) NoteButtons();
  return taken;
}

void SdlHost::MovePointer(int x, int y) {
  EndIfAsked();
  // Motion that came before the move must not undo it.
  PumpEvents();
  pointer_.Placed(x, y);
  if (window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0) {
    const PointerState placed = pointer_.Live();
    WarpRealPointer(placed.x, placed.y);
  }
}

void SdlHost::ConfinePointer(const ScreenRect& area) {
  EndIfAsked();
  pointer_.Confine(area);
  ConfineRealPointer();
}

int SdlHost::ReadKey() {
  EndIfAsked();
  for (;;) {
    PumpIfDue();
    if (!keys_.empty()) {
      const int key = keys_.front();
      keys_.pop_front();
      return key;
    }
    if (!window_) {
      // No window to type in: a key from the terminal's line, or Enter when there is no user.
      const std::string line = TextReadLine();
      return line.empty() ? 13 : static_cast<unsigned char>(line[0]);
    }
    PresentIfDue();
    SleepUntil(PresentAt());
    PresentIfDue();
  }
}

// --- Time ---

void SdlHost::Delay(int ms) {
  EndIfAsked();
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    PumpIfDue();
    PresentIfDue();
    if (Clock::now() >= deadline) return;
    // The window's events are handled as they come, and a picture drawn meanwhile is shown at its
    // frame.
    SleepUntil(std::min(deadline, PresentAt()));
    EndIfAsked();
  }
}

TimeOfDay SdlHost::Now() {
  EndIfAsked();
  PumpIfDue();
  PresentIfDue();
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  TimeOfDay time;
  time.hour = static_cast<std::uint16_t>(local.tm_hour);
  time.minute = static_cast<std::uint16_t>(local.tm_min);
  time.second = static_cast<std::uint16_t>(std::min(local.tm_sec, 59));
  time.hundredths = static_cast<std::uint16_t>(now.tv_nsec / 10'000'000);
  return time;
}

// --- Text screen ---

void SdlHost::TextWrite(std::string_view text) {
  EndIfAsked();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void SdlHost::TextClear() {
  EndIfAsked();
  if (isatty(STDOUT_FILENO)) TextWrite("\033[2J\033[H");
}

std::string SdlHost::TextReadLine() {
  EndIfAsked();
  std::string line;
  if (!isatty(STDIN_FILENO)) return line;
  for (;;) {
    // On the terminal and the wake descriptor, so that a signal still ends the program.
    pollfd ready[2] = {{STDIN_FILENO, POLLIN, 0}, {ProgramWakeFd(), POLLIN, 0}};
    tick_.ProgramWaits(true);
    const int woken = poll(ready, 2, -1);
    tick_.ProgramWaits(false);
    if (woken > 0 && (ready[1].revents & POLLIN) != 0) DrainProgramWake();
    EndIfAsked();
    if (woken <= 0 || (ready[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    char c = 0;
    const ssize_t got = read(STDIN_FILENO, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || c == '\n') return line;
    if (c != '\r') line.push_back(c);
  }
}

// --- Ending ---

void SdlHost::End(int code) {
  halting_ = true;
  MarkEnding();
  speaker_.Close();
  tick_.Stop();
  DestroyWindow();
  SDL_Quit();
  // A text screen that could not be written makes a run that ended well a failure.
  if (!StandardOutputWritten("vorlen-kesh") && code == 0) code = OutputFailedExit;
  std::exit(code);
}
