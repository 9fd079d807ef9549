// The keyboard of the page: a browser's key names give the game what the window's keys give it.
#include "platform/hosting/key_names.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/key_mapping.h"

namespace {

using Kind = NamedKey::Kind;

// What the window makes of the same key, as a key of the page would be.
NamedKey AsWindow(SDL_Keycode key, std::uint16_t modifiers) {
  const KeyMeaning meaning = MeaningOfKey(key, modifiers);
  switch (meaning.kind) {
    case KeyMeaning::Kind::Character:
      return {Kind::Character, meaning.value};
    case KeyMeaning::Kind::Extended:
      return {Kind::Extended, meaning.value};
    case KeyMeaning::Kind::ToggleFullscreen:
      return {Kind::ToggleFullscreen, 0};
    default:
      return {};
  }
}

TEST(KeyNames, TheKeysWithoutTextAsTheWindowHasThem) {
  const struct {
    const char* name;
    SDL_Keycode key;
  } cases[] = {
      {"Enter", SDLK_RETURN},   {"Backspace", SDLK_BACKSPACE},
      {"Escape", SDLK_ESCAPE},  {"Tab", SDLK_TAB},
      {"ArrowUp", SDLK_UP},     {"ArrowDown", SDLK_DOWN},
      {"ArrowLeft", SDLK_LEFT}, {"ArrowRight", SDLK_RIGHT},
      {"Home", SDLK_HOME},      {"End", SDLK_END},
      {"PageUp", SDLK_PAGEUP},  {"PageDown", SDLK_PAGEDOWN},
      {"Insert", SDLK_INSERT},  {"Delete", SDLK_DELETE},
      {"F1", SDLK_F1},          {"F5", SDLK_F5},
      {"F10", SDLK_F10},        {"F11", SDLK_F11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const NamedKey expected = AsWindow(c.key, KMOD_NONE);
    ASSERT_NE(expected.kind, Kind::Ignored);
    EXPECT_EQ(MeaningOfKeyName(c.name, false), expected);
  }
  EXPECT_EQ(MeaningOfKeyName("Enter", true), AsWindow(SDLK_RETURN, KMOD_LALT));
}

TEST(KeyNames, CharactersAreThemselvesAndOtherNamesNothing) {
  const struct {
    std::string name;
    NamedKey meaning;
  } cases[] = {
      {"a", {Kind::Character, 'a'}},
      {"Z", {Kind::Character, 'Z'}},
      {" ", {Kind::Character, ' '}},
      {"~", {Kind::Character, '~'}},
      // Beyond ASCII: the first byte of the character's UTF-8 form, as the window's text input.
      {"\xC3\xA9", {Kind::Character, 0xC3}},
      {"\xE2\x82\xAC", {Kind::Character, 0xE2}},
      // Two characters are no one key; modifiers and keys the game has no code for are nothing.
      {"ab", {}},
      {"Shift", {}},
      {"Control", {}},
      {"F12", {}},
      {"Unidentified", {}},
      {"", {}},
      {"\x7F", {}},
      {"\x01", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MeaningOfKeyName(c.name, false), c.meaning);
  }
}

}  // namespace
