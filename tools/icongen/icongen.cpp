// icongen: draws the program's icon with the game's own board and pegs, and writes it as PNG
// files of the given sizes.
//
//   icongen OUTPUT_DIR SIZE...      writes OUTPUT_DIR/vorlen-kesh-SIZE.png, SIZE x SIZE pixels
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/graphics.h"
#include "platform/headless/headless_host.h"
#include "platform/image_scaling.h"
#include "platform/linked.h"
#include "platform/png.h"
#include "platform/runtime.h"
#include "screens/board.h"
#include "screens/colours.h"

namespace {

// The icon is a square of this many of the game's pixels, around the middle of four holes.
constexpr int IconSide = 64;
constexpr int LargestSize = 1024;

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "icongen: %s\n", message.c_str());
  std::exit(1);
}

// Holes 3 and 4 of rows 1 and 2 of the 4-hole board, a peg of another colour in each, as the
// game draws them: bevels, grooves and the brown of the board around them.
RgbImage DrawIcon() {
  InstallFonts();
  if (const char* failed = LinkGraphicsItems()) Fail(std::string(failed) + " is not linked");
  int driver = Detect;
  int mode = 0;
  InitGraph(driver, mode, "");
  if (GraphResult() != GrOk) Fail("the graphics do not open");
  SetGamePalette();
  std::int16_t left = 0;
  DrawBoard(4, 6, left);
  DrawPeg(PegX(left, 4, 3), RowY(2), 1, PegRadius);
  DrawPeg(PegX(left, 4, 4), RowY(2), 2, PegRadius);
  DrawPeg(PegX(left, 4, 3), RowY(1), 3, PegRadius);
  DrawPeg(PegX(left, 4, 4), RowY(1), 6, PegRadius);
  const int centreX = (PegX(left, 4, 3) + PegX(left, 4, 4)) / 2;
  const int centreY = (RowY(1) + RowY(2)) / 2;
  return CropImage(RenderScreen(TheScreen()), centreX - IconSide / 2, centreY - IconSide / 2,
                   IconSide, IconSide);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: icongen OUTPUT_DIR SIZE...\n");
    return 2;
  }
  // The board confines the mouse pointer: a host with no script takes that.
  HeadlessHost host(Script{}, TimeOfDay{12, 0, 0, 0}, 1, nullptr);
  SetHost(&host);
  const RgbImage icon = DrawIcon();
  for (int i = 2; i < argc; ++i) {
    char* end = nullptr;
    const long size = std::strtol(argv[i], &end, 10);
    if (*end != '\0' || size < 1 || size > LargestSize) Fail(std::string("bad size ") + argv[i]);
    const std::string path = std::string(argv[1]) + "/vorlen-kesh-" + argv[i] + ".png";
    const int side = static_cast<int>(size);
    if (!WritePng(path, ScaleImage(icon, side, side))) Fail("cannot write " + path);
  }
  SetHost(nullptr);
  return 0;
}
