// Opening the graphics layer as start-up does, and reading back what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/graphics.h"
#include "platform/linked.h"

struct UserFonts {
  int scri;
  int bold;
  int lcom;
  int tscr;
};

// A fresh library with the user fonts installed, every driver and font linked, graphics open.
inline UserFonts OpenTestGraphics() {
  ResetGraphicsLibrary();
  const UserFonts fonts{InstallUserFont("scri"), InstallUserFont("bold"), InstallUserFont("lcom"),
                        InstallUserFont("tscr")};
  EXPECT_EQ(LinkGraphicsItems(), nullptr);
  int driver = Detect;
  int mode = 0;
  InitGraph(driver, mode, "");
  EXPECT_EQ(GraphResult(), GrOk);
  return fonts;
}

struct Box {
  int left = INT_MAX;
  int top = INT_MAX;
  int right = INT_MIN;
  int bottom = INT_MIN;

  bool Empty() const { return left > right; }
  std::string Text() const {
    return "(" + std::to_string(left) + ", " + std::to_string(top) + ")-(" + std::to_string(right) +
           ", " + std::to_string(bottom) + ")";
  }
};

// The smallest box around the pixels that are not colour 0.
inline Box InkBox() {
  Box box;
  const Framebuffer& screen = TheScreen();
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      if (screen.At(x, y) != 0) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
    }
  }
  return box;
}

inline int CountColour(int colour) {
  int count = 0;
  for (const std::uint8_t pixel : TheScreen().pixels) count += pixel == colour;
  return count;
}
