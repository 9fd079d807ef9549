// What is fixed for the whole run of the program once start-up is over: the measured speed and
// the monitor type. Start-up makes it; the screens and modes that need it are given it.
#pragma once

#include <cstdint>

struct Session {
  // SpeedFactor: the unit of every pause, tone and animation step, in milliseconds.
  std::int16_t speedFactor = 12;
  // MonochromeFlag: the user picked the monochrome monitor; radius-10 pegs then carry their
  // letters.
  bool monochromeFlag = false;
};
