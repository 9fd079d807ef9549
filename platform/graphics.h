// The graphics layer: a 640 x 480 screen of 16 palette colours and the drawing operations the
// screens use, on plain memory. Coordinates are relative to the viewport, as the screens expect.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

// Drivers and modes of InitGraph.
constexpr int Detect = 0;
constexpr int Vga = 9;
constexpr int VgaHi = 2;

// Results of GraphResult and the registrations; 0 is success, the failures are negative.
constexpr int GrOk = 0;
constexpr int GrNoInitGraph = -1;
constexpr int GrNotDetected = -2;
constexpr int GrNoScreen = -6;
constexpr int GrDriverNotLinked = -3;
constexpr int GrInvalidDriver = -4;
constexpr int GrInvalidMode = -10;
constexpr int GrFontNotLinked = -8;
constexpr int GrError = -11;
constexpr int GrInvalidFont = -13;
constexpr int GrFontNotInstalled = -14;
constexpr int GrTooManyFonts = -15;

// Fonts: the standard stroked fonts by number, the user fonts by what InstallUserFont returns.
constexpr int DefaultFont = 0;
constexpr int TriplexFont = 1;
constexpr int SmallFont = 2;
constexpr int SansSerifFont = 3;
constexpr int GothicFont = 4;

constexpr int HorizDir = 0;
constexpr int VertDir = 1;

constexpr int LeftText = 0;
constexpr int CenterText = 1;
constexpr int RightText = 2;
constexpr int BottomText = 0;
constexpr int TopText = 2;

// Text sizes: 1 to 12, or UserCharSize after SetUserCharSize.
constexpr int UserCharSize = 0;
constexpr int MaxCharSize = 12;

constexpr int EmptyFill = 0;
constexpr int SolidFill = 1;

// Write modes of lines and text, and the modes of PutImage.
constexpr int CopyPut = 0;
constexpr int XorPut = 1;
constexpr int OrPut = 2;
constexpr int AndPut = 3;
constexpr int NotPut = 4;

struct ViewPort {
  int left = 0;
  int top = 0;
  int right = ScreenWidth - 1;
  int bottom = ScreenHeight - 1;
  bool clip = true;
};

struct TextSettings {
  int font = DefaultFont;
  int direction = HorizDir;
  int size = 1;
  int horizontal = LeftText;
  int vertical = TopText;
  // The ratios of SetUserCharSize, used while size is UserCharSize.
  int multX = 1;
  int divX = 1;
  int multY = 1;
  int divY = 1;
};

// Everything that persists between drawing calls.
struct DrawState {
  std::uint8_t colour = 15;
  std::uint8_t fillColour = 15;
  int fillPattern = SolidFill;
  int writeMode = CopyPut;
  ViewPort view;
  TextSettings text;
};

// The screen as the host shows it: colour indices, and the EGA value (0 to 63) of each of the 16
// palette entries. `changes` counts every change of pixels or palette, so that a host can tell
// when there is something new to show.
struct Framebuffer {
  std::array<std::uint8_t, ScreenWidth * ScreenHeight> pixels{};
  std::array<std::uint8_t, 16> palette{};
  std::uint64_t changes = 0;

  std::uint8_t At(int x, int y) const { return pixels[y * ScreenWidth + x]; }
};

struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

// The standard rendering of an EGA colour value: bits 2, 1, 0 give two thirds of red, green
// and blue, bits 5, 4, 3 one third.
Rgb EgaToRgb(int value);

// The palette InitGraph starts with.
constexpr std::array<std::uint8_t, 16> DefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                         56, 57, 58, 59, 60, 61, 62, 63};

const Framebuffer& TheScreen();
const DrawState& TheDrawState();

// Start-up: drivers and fonts held in the program are handed over, then the screen is opened.
// A registration returns the driver's or font's number, or a negative code when the image is not
// a valid one; a font image is accepted only when a font of its name is in the font table (the
// standard four always are, the others once InstallUserFont has added them).
int RegisterBGIdriver(const void* image);
int RegisterBGIfont(const void* image);
int InstallUserFont(const char* name);
// Driver Detect (0) opens the 640 x 480 screen in 16 colours: driver Vga, mode VgaHi.
void InitGraph(int& driver, int& mode, const char* path);
// The code of the last failure, 0 when there was none; reading it resets it to 0.
int GraphResult();
std::string GraphErrorMsg(int code);
void CloseGraph();
bool GraphicsOpen();

// Test hook: the n-th registration (drivers and fonts counted together, from 1) fails as if its
// image were not valid; 0 turns it off.
void FailNthRegistration(int n);
// Back to the state at program start: nothing registered, no user fonts, graphics closed.
void ResetGraphicsLibrary();

// Called for every OutTextXY with the screen position, the colour and the text; the headless
// host traces it.
using TextListener = std::function<void(int x, int y, int colour, std::string_view text)>;
void SetTextListener(TextListener listener);

int GetMaxX();
int GetMaxY();
void SetViewPort(int left, int top, int right, int bottom, bool clip);
// Fills the viewport with colour 0.
void ClearViewPort();
void SetPalette(int entry, int value);

void SetColor(int colour);
int GetColor();
// Patterns other than EmptyFill fill solid.
void SetFillStyle(int pattern, int colour);
void SetWriteMode(int mode);

void PutPixel(int x, int y, int colour);
// Colour index at the point; 0 outside the screen.
int GetPixel(int x, int y);

// Lines, rectangles, circles and arcs are one pixel wide, in the current colour and write mode,
// end points included; in exclusive-or mode each pixel of one call is flipped once.
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int left, int top, int right, int bottom);
void Circle(int x, int y, int radius);
// Angles in degrees counter-clockwise from 3 o'clock.
void Arc(int x, int y, int startAngle, int endAngle, int radius);
// Filled in the fill colour, both corners included, no outline.
void Bar(int left, int top, int right, int bottom);
// Filled in the fill colour with an outline in the current colour.
void FillEllipse(int x, int y, int xRadius, int yRadius);
// True for the points, as offsets from the centre, that FillEllipse leaves in the fill colour:
// inside the rows it fills and not on its outline.
bool InsideFilledEllipse(int dx, int dy, int xRadius, int yRadius);
// Fills, in the fill colour, the 4-connected region around the point that stops at `border`.
void FloodFill(int x, int y, int border);

void SetTextStyle(int font, int direction, int size);
void SetUserCharSize(int multX, int divX, int multY, int divY);
void SetTextJustify(int horizontal, int vertical);
void OutTextXY(int x, int y, std::string_view text);
// Pixels along the text's direction; the advance of each character is rounded by itself, so the
// width of two texts joined is the sum of their widths.
int TextWidth(std::string_view text);
// Pixels from the baseline to the top of the capitals.
int TextHeight(std::string_view text);

struct Point {
  int x;
  int y;
};

// For each character of the text as OutTextXY would draw it at (x, y) in the current style, a
// point inside its outline (in the viewport's coordinates) that FloodFill can start from, or
// {-1, -1} for a character with no inside, such as a blank. Meant for fonts of closed outlines.
std::vector<Point> TextFillPoints(int x, int y, std::string_view text);

// The box a text takes at (x, y) in the current style and justification, in screen coordinates:
// TextWidth wide and as tall as the capitals, from the top of the capitals to the baseline,
// turned a quarter upward for VertDir.
struct TextArea {
  int left;
  int top;
  int right;
  int bottom;

  bool Empty() const { return left > right || top > bottom; }
  bool Overlaps(const TextArea& other) const {
    return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
  }
};
TextArea TextBox(int x, int y, std::string_view text);
// A box, in screen coordinates, that holds every pixel OutTextXY would draw for the text at
// (x, y) in the current style and justification (before clipping); right < left for a text that
// draws nothing, such as blanks.
TextArea TextInkBox(int x, int y, std::string_view text);

// A character of a text as OutTextXY draws it in the current style and justification: its code,
// where its pen stands (the start of its baseline, in the viewport's coordinates) and the box
// that holds its pixels on the screen (right < left for one that draws nothing, such as a blank).
// Two texts in one style draw a character alike where it has the same code and pen.
struct PlacedCharacter {
  unsigned char code;
  int penX;
  int penY;
  TextArea ink;
};
// The characters of the text at (x, y), in order, those the font lacks left out; `placed` is
// replaced, and keeps its memory. Returns TextInkBox of the text, the characters' boxes together.
// For redrawing only the characters a new text changes.
TextArea PlaceText(int x, int y, std::string_view text, std::vector<PlacedCharacter>& placed);
// Writes `text` at (x, y) in the current style, colour and justification, in copy mode, over
// the text placed there before as `placed` (by PlaceText or RewriteText, in this style), on a
// background of colour `background` that holds nothing else within `area` (screen coordinates).
// Each character of the new text stands over the one in its place in the old: where it is the
// same code at the same pen it stays, otherwise the old one goes and the new one is drawn. Erases
// within the area where the characters that go reach, plots the new ones and every one of the
// text that reaches into what was erased, and tells the text listener of the text. Where the old
// text reached alone, the picture is then OutTextXY's of the new text on the background.
// `placed` becomes the new text's placement. Returns the box erased (empty for none) and
// TextInkBox of the new text.
struct RewrittenText {
  TextArea erased;
  TextArea ink;
};
RewrittenText RewriteText(int x, int y, std::string_view text, const TextArea& area, int background,
                          std::vector<PlacedCharacter>& placed);
// Plots one character that PlaceText placed in the current style, in the current colour and
// write mode, as OutTextXY of its text plots it (in exclusive-or mode, each a call by itself).
void PlotPlacedCharacter(const PlacedCharacter& character);
// Tells the text listener of a text written at (x, y) in the current colour and drawn by parts
// (PlotPlacedCharacter), as OutTextXY does for what it draws.
void TellTextWritten(int x, int y, std::string_view text);

// Bytes for a patch of the screen with these corners: four bytes of size, then the pixels.
unsigned ImageSize(int left, int top, int right, int bottom);
void GetImage(int left, int top, int right, int bottom, void* buffer);
void PutImage(int left, int top, const void* buffer, int mode);
