// The intro and end cards: the animated title card with its tune at start-up, "The End" with
// its tune after "Quit to DOS", and the command-line options that switch them off.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screens/session.h"

// The options of the intro card and of the end card.
constexpr std::string_view IntroOff = "introoff";
constexpr std::string_view IntroTuneOff = "mintrooff";
constexpr std::string_view EndOff = "endoff";
constexpr std::string_view EndTuneOff = "mendoff";

// Reads one card's options from the program's arguments: an argument equal to `cardOff` takes
// the card and its tune away, one equal to `tuneOff` the tune alone. Each argument is compared
// with each option as a whole and exactly, small letters included; the others are ignored.
CardOptions ReadCardOptions(const std::vector<std::string>& args, std::string_view cardOff,
                            std::string_view tuneOff);

// The tunes, as music strings.
extern const std::string_view IntroTune;
extern const std::string_view EndTune;

// The credits of the intro card: who made the game and how to reach them.
extern const std::string_view AuthorLine;
extern const std::string_view ContactLine;

// The title card (unless `options` take it away): its tune, the coloured title, the credits flying
// in, the creeping "Hit Mouse-Right" until the right button, then the dissolve of 220 x speed
// random lines. Palette entries 0 and 10 are the card's while it shows and go back to 0 and 3 at
// the end, card or not. The pointer stays confined to the card and the tune goes on playing.
void ShowIntro(std::uint16_t speed, CardOptions options);

// "The End" forty times in changing colours around the middle of the screen, with its tune;
// returns when the right button is down. The pointer is not shown.
void ShowEnd(CardOptions options);
