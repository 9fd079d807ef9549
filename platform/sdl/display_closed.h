// The display's death under the window: an X server that goes away (killed, or the session
// ended) would have Xlib print lines of its own and end the process; the game says it in one line
// of its own instead.
#pragma once

struct SDL_Window;

// The line the game writes on stderr when its display closes under it, and the status it ends
// with.
inline constexpr const char* DisplayClosedLine = "vorlen-kesh: the display closed\n";
inline constexpr int DisplayClosedExit = 1;

// When `window` is shown through X11: makes the end of the connection to the X server the line
// DisplayClosedLine on stderr and DisplayClosedExit, at once. Called by the SDL host once its
// window is open; with another video driver it does nothing. Protocol errors of X (SDL's own
// handler for them) are left as they are.
void EndWhenTheDisplayCloses(SDL_Window* window);
