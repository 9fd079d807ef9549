// Writing codes and orders in tests as lists of colour numbers, and reading them back as text.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/code.h"

inline Code MakeCode(std::initializer_list<int> colours) {
  Code code;
  int position = 0;
  for (int colour : colours) code[++position] = static_cast<std::int8_t>(colour);
  return code;
}

inline ColourOrder MakeOrder(std::initializer_list<int> colours) {
  ColourOrder order;
  int place = 0;
  for (int colour : colours) order[++place] = static_cast<std::int8_t>(colour);
  return order;
}

// "1,2,3,4": positions 1 to count.
inline std::string Text(const Code& code, int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += (i > 1 ? "," : "") + std::to_string(code[i]);
  return text;
}

inline std::string Text(const ColourOrder& order, int colours) {
  std::string text;
  for (int i = 1; i <= colours; ++i) text += (i > 1 ? "," : "") + std::to_string(order[i]);
  return text;
}

inline std::vector<std::string> Texts(const std::vector<Code>& codes, int holes) {
  std::vector<std::string> texts;
  for (const Code& code : codes) texts.push_back(Text(code, holes));
  return texts;
}

// A random service that hands out the given draws in turn and records what it was asked.
struct ScriptedRandom {
  explicit ScriptedRandom(std::vector<int> script) : draws(std::move(script)) {}

  std::vector<int> draws;
  std::vector<int> asked;
  std::size_t next = 0;

  RandomDraw Draw() {
    return [this](int n) {
      asked.push_back(n);
      return draws.at(next++);
    };
  }
};
