// The intro and end cards, and the options that switch them and their tunes off.
#include "screens/intro.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "mouse/mouse.h"
#include "music/music.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "screens/colours.h"

// Declared extern in the header, so these constants are the program's one copy.
constexpr std::string_view IntroTune =
    "mbmlt90o2l16 ae>c+a be>db o3c+<aec+ o2b>eg+b ae>c+abe>db o3c+<aec+ o2b>eg+msb mlea>c+a "
    "f+b>db g+o3c+ec+<ag+af+ea>c+af+b>db>c+abg+ p16aec+ <ac+<ac+<bd c+e<g+<bc+e<g+<b <ac+<bd "
    "ced+f+eg+f+e msb4mse8msg+8 msa8msc8 msd+8msf+8msg+8ms<b8msc+8mse8f+8<a8<b8d+8e2";

constexpr std::string_view EndTune =
    "mst100o3l4 p<b8e-.f.mlg.g8msp8g8a-a-8mlg8mse8g8 mlf.f8p8<b-8c.d.e-8f8g8c8f8a8mlg.mlfg32f32e-"
    "32f32e-";
static_assert(IntroTune.size() == 254 && EndTune.size() == 99);

const std::string_view AuthorLine = "The Vorlen Kesh developers";
const std::string_view ContactLine = "Write to us through the project's issue tracker";

namespace {

constexpr std::string_view Title = "VORLEN KESH";
// The colours of the title's ten letters, from left to right.
constexpr std::array<int, 10> TitleColours = {1, 5, 2, 7, 6, 3, 9, 4, 8, 11};

constexpr std::string_view Credit = "Programmed by";
constexpr std::string_view HitText = "Hit Mouse-Right";
constexpr std::string_view EndText = "The End";

// Palette entries 0 and 10 while the card shows, and their values in the rest of the game.
constexpr int CardBackground = 24;
constexpr int CardColour = 60;
constexpr int GameBackground = 0;
constexpr int GameColour10 = 3;

constexpr int Background = 0;
constexpr int Card = 10;

void ColourTheTitle(int x, int y) {
  const std::vector<Point> points = TextFillPoints(x, y, Title);
  std::size_t letter = 0;
  for (std::size_t k = 0; k < Title.size() && k < points.size(); ++k) {
    if (Title[k] == ' ') continue;
    const int colour = TitleColours[letter++];
    if (points[k].x < 0) continue;
    SetFillStyle(SolidFill, colour);
    FloodFill(points[k].x, points[k].y, Background);
  }
}

// The author line grows from nothing while it glides to the middle of the card, each size
// drawn and at once taken away again in exclusive-or. The window shows the screen only when it
// presents, so each size is presented while it stands; the pause after it, a little longer than
// one of the window's frames, lets the line be seen gone too, so that it flickers as it grows:
// 73 steps of 20 ms at the usual speed, about 1.5 s in all.
void FlyInTheAuthorLine(std::uint16_t speed) {
  const int pause = speed * 5 / 3;
  SetTextStyle(FontNumber(UserFont::FontTscr), HorizDir, 1);
  SetWriteMode(XorPut);
  SetColor(12);
  for (int i = 0; i <= 216; i += 3) {
    SetUserCharSize(i, 200, i, 200);
    OutTextXY(i + 100, i, AuthorLine);
    PresentScreen();
    OutTextXY(i + 100, i, AuthorLine);
    Delay(pause);
  }
  SetColor(1);
  SetWriteMode(CopyPut);
  for (int i = 217; i <= 220; ++i) OutTextXY(i + 100, i, AuthorLine);
  SetColor(0);
  OutTextXY(320, 220, AuthorLine);
}

// "Hit Mouse-Right" creeps leftwards one pixel a pass, drawn and at once painted over, until the
// right button goes down. Drawn and erased between two presentations it would never be seen, so
// it is presented while it stands. The pause is a sleep of a millisecond or so: in the window the
// read of the button waits up to 10 ms more when nothing happens, so one pass takes 12 to 14 ms
// and one crossing of the 800 pixels about 11 s, with one presentation a pass and the program
// asleep nearly all the time.
void CreepUntilTheRightButton(std::uint16_t speed) {
  const int pause = std::max(1, speed / 12);
  SetTextStyle(SmallFont, HorizDir, 5);
  int x = 800;
  MouseMoveTo(static_cast<std::int16_t>(GetMaxX() / 2), 90);
  UseMouseIconCursor();
  MouseShow();
  do {
    --x;
    SetColor(12);
    OutTextXY(x, 440, HitText);
    PresentScreen();
    Delay(pause);
    SetColor(Background);
    OutTextXY(x, 440, HitText);
    if (x == 0) x = 800;
  } while (ButtonUp(RightButtonMask));
  TakePress(RightButtonMask);
  MouseHide();
}

// The screen sinks into the background under 220 x speed random lines. They would all be drawn
// within one frame of the window; shown in batches with a frame's pause between them, the
// dissolve is seen.
void Dissolve(std::uint16_t speed) {
  constexpr int BatchLines = 55;
  const int pause = speed * 4 / 3;
  SetColor(Background);
  const long lines = 220L * speed;
  for (long n = 1; n <= lines; ++n) {
    const int x1 = RandomBelow(GetMaxX());
    const int y1 = RandomBelow(GetMaxY());
    const int x2 = RandomBelow(GetMaxX());
    const int y2 = RandomBelow(GetMaxY());
    Line(x1, y1, x2, y2);
    if (n % BatchLines == 0) {
      PresentScreen();
      Delay(pause);
    }
  }
}

}  // namespace

CardOptions ReadCardOptions(const std::vector<std::string>& args, std::string_view cardOff,
                            std::string_view tuneOff) {
  CardOptions options;
  for (const std::string& arg : args) {
    if (arg == cardOff) options.show = false;
    if (arg == tuneOff) options.tune = false;
  }
  options.tune = options.tune && options.show;
  return options;
}

void ShowIntro(std::uint16_t speed, CardOptions options) {
  if (options.show) {
    if (options.tune) PlayMusic(IntroTune);
    ClearViewPort();
    SetPalette(Background, CardBackground);
    SetPalette(Card, CardColour);

    SetFillStyle(SolidFill, Card);
    Bar(80, 80, 560, 400);
    MouseWindow(90, 90, 550, 390);
    AnnounceScreen({ScreenKind::Intro});
    Delay(40 * speed);

    SetTextStyle(FontNumber(UserFont::FontBold), HorizDir, 5);
    SetTextJustify(CenterText, CenterText);
    SetColor(Background);
    OutTextXY(GetMaxX() / 2, 120, Title);
    ColourTheTitle(GetMaxX() / 2, 120);

    // The credit flashes up and vanishes, drawn again in the card's colour.
    SetTextStyle(SansSerifFont, HorizDir, 1);
    Delay(40 * speed);
    SetColor(3);
    OutTextXY(320, 220, Credit);
    SetColor(Card);
    Delay(80 * speed);
    OutTextXY(320, 220, Credit);

    FlyInTheAuthorLine(speed);

    SetTextStyle(SmallFont, HorizDir, 6);
    SetColor(3);
    Delay(40 * speed);
    OutTextXY(320, 260, ContactLine);
    OutTextXY(300, 190, "BY");
    Delay(50 * speed);

    SetTextStyle(TriplexFont, HorizDir, 2);
    SetColor(13);
    OutTextXY(320, 320, "March MCMXCIII");
    Delay(50 * speed);
    SetTextJustify(RightText, CenterText);
    Delay(50 * speed);

    CreepUntilTheRightButton(speed);
    Dissolve(speed);
  }
  SetPalette(Background, GameBackground);
  SetPalette(Card, GameColour10);
}

void ShowEnd(CardOptions options) {
  if (!options.show) return;
  if (options.tune) PlayMusic(EndTune);
  ClearViewPort();
  AnnounceScreen({ScreenKind::End});
  SetTextStyle(FontNumber(UserFont::FontLcom), HorizDir, 9);
  SetTextJustify(CenterText, CenterText);
  int x = GetMaxX() / 2;
  int y = GetMaxY() / 2;
  for (int copy = 0; copy < 40; ++copy) {
    const int d = RandomBelow(3) - 1;
    x += d;
    const int e = RandomBelow(3) - 1;
    y += e;
    SetColor(RandomBelow(100));
    OutTextXY(x, y, EndText);
  }
  while (ButtonUp(RightButtonMask)) {
  }
  TakePress(RightButtonMask);
}
