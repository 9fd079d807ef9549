// Xlib's handler for the end of the connection to the X server, taken over.
#include "platform/sdl/display_closed.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Xlib calls it once the connection has failed; it must not return (Xlib would end the process
// after its own lines). The connection is gone: the window cannot be closed, nor the exit chain
// run, which would close it, so the process ends here; the sound device goes with it.
extern "C" int OnDisplayClosed(Display*) {
  std::fflush(stdout);
  const std::size_t length = std::strlen(DisplayClosedLine);
  if (write(STDERR_FILENO, DisplayClosedLine, length) < 0) {
    // Nowhere to say it: the status tells.
  }
  _exit(DisplayClosedExit);
}

}  // namespace

void EndWhenTheDisplayCloses(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  // SDL has libX11 loaded by now, as a library it links or one it opened itself: the handler is
  // set in that one, not in a copy loaded here.
  using SetHandler = XIOErrorHandler (*)(XIOErrorHandler);
  void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  auto* set =
      reinterpret_cast<SetHandler>(dlsym(library ? library : RTLD_DEFAULT, "XSetIOErrorHandler"));
  if (set) set(OnDisplayClosed);
  if (library) dlclose(library);
}
#else
// An SDL without X11 has no X server to lose.
void EndWhenTheDisplayCloses(SDL_Window*) {}
#endif
