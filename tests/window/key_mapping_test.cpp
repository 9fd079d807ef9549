// The keyboard as the game sees it: characters, PC scan codes, and the window's own keys.
#include "platform/sdl/key_mapping.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = KeyMeaning::Kind;

KeyMeaning Char(int value) {
  return {Kind::Character, value};
}
KeyMeaning Scan(int value) {
  return {Kind::Extended, value};
}
const KeyMeaning Ignored{};
const KeyMeaning Fullscreen{Kind::ToggleFullscreen, 0};

TEST(KeyMapping, KeysWithoutTextAndTheirCodes) {
  const struct {
    SDL_Keycode key;
    std::uint16_t modifiers;
    KeyMeaning meaning;
  } cases[] = {
      {SDLK_RETURN, KMOD_NONE, Char(13)},
      {SDLK_KP_ENTER, KMOD_NUM, Char(13)},
      {SDLK_BACKSPACE, KMOD_NONE, Char(8)},
      {SDLK_ESCAPE, KMOD_NONE, Char(27)},
      {SDLK_TAB, KMOD_NONE, Char(9)},
      {SDLK_UP, KMOD_NONE, Scan(72)},
      {SDLK_DOWN, KMOD_NONE, Scan(80)},
      {SDLK_LEFT, KMOD_NONE, Scan(75)},
      {SDLK_RIGHT, KMOD_NONE, Scan(77)},
      {SDLK_HOME, KMOD_NONE, Scan(71)},
      {SDLK_END, KMOD_NONE, Scan(79)},
      {SDLK_PAGEUP, KMOD_NONE, Scan(73)},
      {SDLK_PAGEDOWN, KMOD_NONE, Scan(81)},
      {SDLK_INSERT, KMOD_NONE, Scan(82)},
      {SDLK_DELETE, KMOD_NONE, Scan(83)},
      {SDLK_F1, KMOD_NONE, Scan(59)},
      {SDLK_F2, KMOD_NONE, Scan(60)},
      {SDLK_F5, KMOD_NONE, Scan(63)},
      {SDLK_F10, KMOD_NONE, Scan(68)},
      // Num Lock only changes the keypad; the grey keys keep their codes.
      {SDLK_UP, KMOD_NUM, Scan(72)},
      {SDLK_DELETE, KMOD_NUM, Scan(83)},
      // The keypad with Num Lock off moves, as on the PC.
      {SDLK_KP_8, KMOD_NONE, Scan(72)},
      {SDLK_KP_2, KMOD_NONE, Scan(80)},
      {SDLK_KP_4, KMOD_NONE, Scan(75)},
      {SDLK_KP_6, KMOD_NONE, Scan(77)},
      {SDLK_KP_7, KMOD_NONE, Scan(71)},
      {SDLK_KP_1, KMOD_NONE, Scan(79)},
      {SDLK_KP_9, KMOD_NONE, Scan(73)},
      {SDLK_KP_3, KMOD_NONE, Scan(81)},
      {SDLK_KP_0, KMOD_NONE, Scan(82)},
      {SDLK_KP_PERIOD, KMOD_NONE, Scan(83)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MeaningOfKey(c.key, c.modifiers), c.meaning) << SDL_GetKeyName(c.key);
  }
}

TEST(KeyMapping, CharactersAreLeftToTheTextInput) {
  // Their character comes with the layout's text event; the key event alone gives nothing, so
  // that nothing is delivered twice.
  for (const SDL_Keycode key : {SDLK_a, SDLK_z, SDLK_0, SDLK_9, SDLK_SPACE, SDLK_MINUS, SDLK_KP_5,
                                SDLK_KP_PLUS, SDLK_LSHIFT, SDLK_CAPSLOCK}) {
    EXPECT_EQ(MeaningOfKey(key, KMOD_NONE), Ignored) << SDL_GetKeyName(key);
  }
  for (const SDL_Keycode key : {SDLK_KP_0, SDLK_KP_5, SDLK_KP_8, SDLK_KP_PERIOD}) {
    EXPECT_EQ(MeaningOfKey(key, KMOD_NUM), Ignored) << SDL_GetKeyName(key);
  }
}

TEST(KeyMapping, WindowKeysAreTheWindowsAndNotTyped) {
  EXPECT_EQ(MeaningOfKey(SDLK_F11, KMOD_NONE), Fullscreen);
  EXPECT_EQ(MeaningOfKey(SDLK_F12, KMOD_NONE), (KeyMeaning{KeyMeaning::Kind::Screenshot, 0}));
  EXPECT_EQ(MeaningOfKey(SDLK_F12, KMOD_LSHIFT | KMOD_NUM),
            (KeyMeaning{KeyMeaning::Kind::Screenshot, 0}));
  EXPECT_EQ(MeaningOfKey(SDLK_RETURN, KMOD_LALT), Fullscreen);
  EXPECT_EQ(MeaningOfKey(SDLK_RETURN, KMOD_RALT | KMOD_NUM), Fullscreen);
  EXPECT_EQ(MeaningOfKey(SDLK_KP_ENTER, KMOD_LALT), Fullscreen);
  EXPECT_EQ(MeaningOfKey(SDLK_RETURN, KMOD_LSHIFT), Char(13));
  const KeyMeaning release{KeyMeaning::Kind::ReleasePointer, 0};
  EXPECT_EQ(MeaningOfKey(SDLK_F10, KMOD_LCTRL), release);
  EXPECT_EQ(MeaningOfKey(SDLK_F10, KMOD_RCTRL | KMOD_NUM), release);
}

TEST(KeyMapping, TextGivesOneKeyPerCharacter) {
  EXPECT_EQ(KeysOfText("a"), (std::vector<int>{'a'}));
  EXPECT_EQ(KeysOfText("Az 9~"), (std::vector<int>{'A', 'z', ' ', '9', '~'}));
  // Outside ASCII: the first byte of each character, above anything the game takes.
  EXPECT_EQ(KeysOfText("\xC3\xA9"), (std::vector<int>{0xC3}));                  // e acute
  EXPECT_EQ(KeysOfText("x\xE2\x82\xACy"), (std::vector<int>{'x', 0xE2, 'y'}));  // euro sign
  EXPECT_EQ(KeysOfText("\xF0\x9F\x98\x80"), (std::vector<int>{0xF0}));          // an emoji
  // Control characters come as keys, never as text.
  EXPECT_EQ(KeysOfText("\r\t\x7F\x1B"), (std::vector<int>{}));
  EXPECT_EQ(KeysOfText(""), (std::vector<int>{}));
}

}  // namespace
