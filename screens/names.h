// The names screen: before a match the two players type their names on the keyboard.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

constexpr std::size_t MaxNameLength = 10;

// The names of the match's two players, each of up to MaxNameLength characters: name[0] the
// first player's, name[1] the second player's. A second player called "Computer" is the program.
struct PlayerNames {
  std::array<std::string, 2> name;
};

// The words that start each player's prompt.
constexpr std::array<std::string_view, 2> PlayerOrdinal = {"First", "Second"};

// Hides the pointer, clears the screen and writes the instructions, in the colour set before.
// Leaves the text justified left and centred vertically, for the prompts.
void ShowNamesHelp();

// The names screen: reads both names, each ended by Enter or by its tenth character. Every key
// is final: one that is not taken is still echoed. The pointer's show state is the same after it
// as before.
void AskPlayerNames(PlayerNames& names);
