// Which screen has the pointer: what the screens tell the host as each takes over, and what the
// tests and random play know of where the game stands. One value, with its name written and read
// here only ("menu", "board 4 6").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"

enum class ScreenKind : std::uint8_t {
  None,  // before the first screen
  Intro,
  Monitor,
  Menu,
  Difficulty,
  Count,
  Comparison,  // with the size of its games
  Board,       // with its size
  Names,
  End,
};

struct ShownScreen {
  ScreenKind kind = ScreenKind::None;
  // The board's and the comparison's size; 0 on the other screens.
  int holes = 0;
  int colours = 0;

  bool operator==(const ShownScreen&) const = default;
};

// Whether the kind of screen comes with a size.
constexpr bool IsSized(ScreenKind kind) {
  return kind == ScreenKind::Board || kind == ScreenKind::Comparison;
}

// The name the hosts write ("menu", "board 4 6"); "" for none.
std::string ScreenName(const ShownScreen& screen);
// The kind's own word ("board"); "" for none.
std::string_view ScreenWord(ScreenKind kind);
// A screen named as the hosts write it: one of the game's screens, the board and the comparison
// with holes and colours from 2 to 10, and nothing more; or what is wrong with it.
Result<ShownScreen> ReadScreenName(std::string_view text);
