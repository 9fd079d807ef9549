// The keys of a keyboard by the names a browser gives them (KeyboardEvent.key), as the game
// reads them: characters and PC scan codes, the same as the window's keys.
#pragma once

#include <cstddef>
#include <string_view>

// The keys a host keeps for the program's reads, the first ones typed: a key typed while so many
// wait is lost, as a keyboard's buffer loses it.
constexpr std::size_t MaxKeys = 32;

struct NamedKey {
  enum class Kind {
    Ignored,           // nothing the game reads (a modifier, a key it has no code for)
    Character,         // `value` is the character: Enter 13, Backspace 8, Escape 27, Tab 9
    Extended,          // no character: ReadKey gives 0, then `value`, the PC scan code
    ToggleFullscreen,  // the page's own key (F11, Alt+Enter), never seen by the game
  };
  Kind kind = Kind::Ignored;
  int value = 0;

  bool operator==(const NamedKey&) const = default;
};

// A key going down, by its name, with Alt held or not. A name of one character is that character
// (printable ASCII as itself, any other as the first byte of its UTF-8 form, as the window's
// text input gives it).
NamedKey MeaningOfKeyName(std::string_view name, bool alt);
