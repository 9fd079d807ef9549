// The window's connection to its display, which its events come in on: the program's thread
// sleeps on it.
#pragma once

struct SDL_Window;

// The descriptor of the X server's connection that shows `window`, or -1 when the window is not
// on X11: the host then looks for events in steps.
int DisplayFd(SDL_Window* window);
