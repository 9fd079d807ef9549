// The keyboard as the game knows it: SDL keys to characters and PC scan codes.
#include "platform/sdl/key_mapping.h"

namespace {

KeyMeaning Character(int value) {
  return {KeyMeaning::Kind::Character, value};
}
KeyMeaning Extended(int scanCode) {
  return {KeyMeaning::Kind::Extended, scanCode};
}

// The grey keys, and the keypad's digits when Num Lock is off, by their PC scan codes.
KeyMeaning NavigationKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_HOME:
    case SDLK_KP_7:
      return Extended(71);
    case SDLK_UP:
    case SDLK_KP_8:
      return Extended(72);
    case SDLK_PAGEUP:
    case SDLK_KP_9:
      return Extended(73);
    case SDLK_LEFT:
    case SDLK_KP_4:
      return Extended(75);
    case SDLK_RIGHT:
    case SDLK_KP_6:
      return Extended(77);
    case SDLK_END:
    case SDLK_KP_1:
      return Extended(79);
    case SDLK_DOWN:
    case SDLK_KP_2:
      return Extended(80);
    case SDLK_PAGEDOWN:
    case SDLK_KP_3:
      return Extended(81);
    case SDLK_INSERT:
    case SDLK_KP_0:
      return Extended(82);
    case SDLK_DELETE:
    case SDLK_KP_PERIOD:
      return Extended(83);
    default:
      return {};
  }
}

bool IsKeypadDigitOrPoint(SDL_Keycode key) {
  return (key >= SDLK_KP_1 && key <= SDLK_KP_0) || key == SDLK_KP_PERIOD;
}

}  // namespace

KeyMeaning MeaningOfKey(SDL_Keycode key, std::uint16_t modifiers) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return alt ? KeyMeaning{KeyMeaning::Kind::ToggleFullscreen, 0} : Character(13);
    case SDLK_F11:
      return {KeyMeaning::Kind::ToggleFullscreen, 0};
    case SDLK_F12:
      return {KeyMeaning::Kind::Screenshot, 0};
    case SDLK_F10:
      if ((modifiers & KMOD_CTRL) != 0) return {KeyMeaning::Kind::ReleasePointer, 0};
      break;
    case SDLK_BACKSPACE:
      return Character(8);
    case SDLK_ESCAPE:
      return Character(27);
    case SDLK_TAB:
      return Character(9);
    default:
      break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) return Extended(59 + static_cast<int>(key - SDLK_F1));
  // With Num Lock on, the keypad types its digits and point as text.
  if (IsKeypadDigitOrPoint(key) && (modifiers & KMOD_NUM) != 0) return {};
  return NavigationKey(key);
}

std::vector<int> KeysOfText(std::string_view utf8) {
  std::vector<int> keys;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      if (byte >= 32 && byte < 127) keys.push_back(byte);
    } else if (byte >= 0xC0) {
      // The lead byte of a character of several bytes; its continuation bytes are skipped.
      keys.push_back(byte);
    }
  }
  return keys;
}
