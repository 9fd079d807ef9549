// The keyboard by key names: characters and PC scan codes.
#include "platform/hosting/key_names.h"

#include <array>
#include <utility>

namespace {

struct Named {
  std::string_view name;
  NamedKey meaning;
};

constexpr NamedKey Character(int value) {
  return {NamedKey::Kind::Character, value};
}
constexpr NamedKey Extended(int scanCode) {
  return {NamedKey::Kind::Extended, scanCode};
}

// The named keys; the grey keys and the function keys by their PC scan codes. A keypad with Num
// Lock off already names its keys as the grey ones.
constexpr std::array<Named, 25> Keys{{
    {"Enter", Character(13)},
    {"Backspace", Character(8)},
    {"Escape", Character(27)},
    {"Tab", Character(9)},
    {"Home", Extended(71)},
    {"ArrowUp", Extended(72)},
    {"PageUp", Extended(73)},
    {"ArrowLeft", Extended(75)},
    {"ArrowRight", Extended(77)},
    {"End", Extended(79)},
    {"ArrowDown", Extended(80)},
    {"PageDown", Extended(81)},
    {"Insert", Extended(82)},
    {"Delete", Extended(83)},
    {"F1", Extended(59)},
    {"F2", Extended(60)},
    {"F3", Extended(61)},
    {"F4", Extended(62)},
    {"F5", Extended(63)},
    {"F6", Extended(64)},
    {"F7", Extended(65)},
    {"F8", Extended(66)},
    {"F9", Extended(67)},
    {"F10", Extended(68)},
    {"F11", {NamedKey::Kind::ToggleFullscreen, 0}},
}};

// The length in bytes of the UTF-8 character that starts with `lead`, 0 for no lead byte.
int Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC0 && lead < 0xE0) return 2;
  if (lead >= 0xE0 && lead < 0xF0) return 3;
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  return 0;
}

}  // namespace

NamedKey MeaningOfKeyName(std::string_view name, bool alt) {
  if (name.empty()) return {};
  if (name == "Enter" && alt) return {NamedKey::Kind::ToggleFullscreen, 0};
  const auto lead = static_cast<unsigned char>(name[0]);
  if (static_cast<int>(name.size()) == Utf8Length(lead)) {
    if (lead < 0x80) return lead >= 32 && lead < 127 ? Character(lead) : NamedKey{};
    return Character(lead);
  }
  for (const Named& key : Keys) {
    if (key.name == name) return key.meaning;
  }
  return {};
}
