// The page around the program: the functions of page.js (emscripten's JavaScript library) that
// the browser host calls. Times are the page's clock, performance.now(), in milliseconds.
#pragma once

extern "C" {

// Sets up the canvas, the pointer and keyboard listeners, the sound and the buttons. The page
// keeps the number of input events waiting in `*pending`.
void vk_page_start(volatile int* pending);
// 1 while the page is seen, 0 while it is hidden (a tab in the background, a window minimised).
int vk_page_visible();

// The oldest input event that came, if any: its kind (PageEvent) is returned, its fields go to
// `fields` (x, y, button or key value, time), a key's name to `name` (NUL-terminated).
int vk_page_next_event(double* fields, char* name, int nameSize);

// Gives the browser its turn: returns after `ms` (0: as soon as the browser has done what it
// had to), or as soon as an input event comes. Unwinds the program's stack (Asyncify).
void vk_page_wait(double ms);
// Gives the browser the page for good: never returns.
void vk_page_halt();

// Shows 640 x 480 pixels of 4 bytes (red, green, blue, alpha) on the canvas.
void vk_page_present(const unsigned char* rgba);
// Shows or hides the canvas (the graphics screen opened or closed).
void vk_page_screen(int open);

// The speaker sounds `hz` (0: silent) from `atMs` on. For the page's record: `music` 1 when the
// music player set it, with `value` its timer divisor, else 0 with `value` the tone's Hz; `value`
// is 0 when the speaker stops.
void vk_page_tone(double hz, int music, int value, double atMs);
// The page, seen again after it was hidden (and silent meanwhile), sounds what the speaker sounds
// from `atMs` on.
void vk_page_sound_back(double atMs);

// An announcement for the page's own record (window.vorlenKesh): `kind` "screen" or "row", or
// "hold" with what the program waits for before it goes on ("until seen"; empty when it goes on).
void vk_page_announce(const char* kind, const char* text, int length);

// 1 while a screen reads the keyboard (the names screen): the page then passes keys on, and
// shows a text field for a keyboard on the screen; 0 when it ends.
void vk_page_keys(int reading);
// 1 while the right button ends the game (on the board, but where the game waits for it to go
// back to the menu): a right button given by touch is then asked for once more.
void vk_page_right_ends(int ends);

// Text of the text screen.
void vk_page_text(const char* text, int length);
void vk_page_text_clear();

// The seed for the program's generator that the page's address gives (seed=N, for tests): 1 and
// the seed, or 0.
int vk_page_seed(double* seed);

// The local time of day: hours, minutes, seconds, milliseconds.
void vk_page_time_of_day(int* fields);

// The program has ended with `code`: the page says so and offers to play again.
void vk_page_end(int code);
}

// The kinds of vk_page_next_event.
enum class PageEvent {
  None = 0,
  Moved = 1,     // x, y
  Pressed = 2,   // x, y, button, time
  Released = 3,  // x, y, button, time
  Key = 4,       // name: the KeyboardEvent's key; value: 1 with Alt held
  Resumed = 5,   // the page is seen again after it was hidden
  Hidden = 6,    // the page is hidden (a tab in the background)
};
