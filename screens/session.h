// What is fixed for the whole run of the program once start-up is over: the measured speed, the
// monitor type and what the command line says about the cards. Start-up makes it; the screens
// and modes that need it are given it.
#pragma once

#include <cstdint>

// What the command line says about one card.
struct CardOptions {
  bool show = true;  // the card is drawn and waited on
  bool tune = true;  // its tune plays: never when the card is not shown
};

struct Session {
  // SpeedFactor: the unit of every pause, tone and animation step, in milliseconds.
  std::int16_t speedFactor = 12;
  // MonochromeFlag: the user picked the monochrome monitor; radius-10 pegs then carry their
  // letters.
  bool monochromeFlag = false;
  // The intro card and the end card, as the command line has them.
  CardOptions introCard;
  CardOptions endCard;
};
