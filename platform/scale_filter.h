// How the game's 640 x 480 picture fills a window or a screen that is not a whole multiple of it:
// the window host draws it so, and the settings keep the player's choice.
#pragma once

enum class ScaleFilter {
  Whole,  // the largest whole multiple that fits, centred on black: every pixel the same size
  Sharp,  // a whole multiple up, then a smooth step down to the size that fills the window
};
