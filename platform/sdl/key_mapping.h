// What the keys of the keyboard mean to the game: the characters and PC scan codes that ReadKey
// hands over, from SDL's key and text events.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

struct KeyMeaning {
  enum class Kind {
    Ignored,           // nothing, or a character that arrives as text input instead
    Character,         // `value` is the character: Enter 13, Backspace 8, Escape 27, Tab 9
    Extended,          // no character: ReadKey gives 0, then `value`, the PC scan code
    ToggleFullscreen,  // the window's own key (F11, Alt+Enter), never seen by the game
    Screenshot,        // the window's own key (F12): saves the screen, never seen by the game
    ReleasePointer,    // the window's own key (Ctrl+F10): lets the pointer leave the window
  };
  Kind kind = Kind::Ignored;
  int value = 0;

  bool operator==(const KeyMeaning&) const = default;
};

// A key going down, with the modifiers held (SDL's KMOD_* bits). Printable characters are left
// to the text input, which knows the keyboard layout.
KeyMeaning MeaningOfKey(SDL_Keycode key, std::uint16_t modifiers);

// The keys a text input event delivers, one per character: a printable ASCII character as
// itself, any other character as the first byte of its UTF-8 form. Control characters are
// dropped; they come as keys.
std::vector<int> KeysOfText(std::string_view utf8);
