// icongen: draws the program's icon with the game's own board and pegs, and writes it as PNG
// files of the given sizes, or as the C++ source of the window's icon.
//
//   icongen OUTPUT_DIR SIZE...      writes OUTPUT_DIR/vorlen-kesh-SIZE.png, SIZE x SIZE pixels
//   icongen --source FILE           writes FILE, the definition of WindowIconPixels
//                                   (platform/sdl/window_icon.h)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/desktop/png.h"
#include "platform/desktop/process_start.h"
#include "platform/graphics.h"
#include "platform/headless/headless_host.h"
#include "platform/image_scaling.h"
#include "platform/linked.h"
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
  const Session session;
  const Board board = DrawBoard(session, 4, 6);
  DrawPeg(session, board.PegX(3), RowY(2), 1, PegRadius);
  DrawPeg(session, board.PegX(4), RowY(2), 2, PegRadius);
  DrawPeg(session, board.PegX(3), RowY(1), 3, PegRadius);
  DrawPeg(session, board.PegX(4), RowY(1), 6, PegRadius);
  const int centreX = (board.PegX(3) + board.PegX(4)) / 2;
  const int centreY = (RowY(1) + RowY(2)) / 2;
  return CropImage(RenderScreen(TheScreen()), centreX - IconSide / 2, centreY - IconSide / 2,
                   IconSide, IconSide);
}

// The icon at 64 x 64 pixels, one game pixel each, opaque, as the bytes of a C++ array.
void WriteSource(const std::string& path, const RgbImage& icon) {
  static_assert(IconSide == 64, "platform/sdl/window_icon.h says 64");
  std::ofstream out(path, std::ios::binary);
  out << "// Made by icongen: the window's icon, drawn with the game's own board and pegs.\n"
         "#include \"platform/sdl/window_icon.h\"\n\n"
         "const std::uint8_t WindowIconPixels[WindowIconSide * WindowIconSide * 4] = {\n";
  char byte[8];
  for (std::size_t i = 0; i < icon.samples.size(); i += 3) {
    out << "   ";
    for (std::size_t c = 0; c < 3; ++c) {
      std::snprintf(byte, sizeof byte, " %u,", static_cast<unsigned>(icon.samples[i + c]));
      out << byte;
    }
    out << " 255,\n";
  }
  out << "};\n";
  if (!out.flush()) Fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  PrepareProcess();
  if (argc < 3) {
    std::fprintf(stderr, "usage: icongen OUTPUT_DIR SIZE... | icongen --source FILE\n");
    return 2;
  }
  // The board confines the mouse pointer: a host with no script takes that.
  HeadlessHost host(TimeOfDay{12, 0, 0, 0}, 1, nullptr);
  SetHost(&host);
  const RgbImage icon = DrawIcon();
  if (std::string(argv[1]) == "--source") {
    WriteSource(argv[2], icon);
    SetHost(nullptr);
    return 0;
  }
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
