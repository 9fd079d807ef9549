// The comparison table of the compared strategies.
#include "screens/comparison.h"

#include <cstdio>
#include <string>

#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "screens/colours.h"
#include "screens/places.h"

namespace {

constexpr int FrameRounds = 12;
constexpr int FrameColourRange = 100;

// A count right-aligned in two characters, then its word: " 4 Holes", "10 Colors".
std::string SizeText(int count, const char* word) {
  char text[32];
  std::snprintf(text, sizeof text, "%2d %s", count, word);
  return text;
}

struct RowLabel {
  int y;
  const char* text;
  int multX, divX, multY, divY;
};

constexpr RowLabel RowLabels[] = {
    {180, "Trials :", 1, 1, 3, 4},
    {230, "Time (100/sec) :", 3, 5, 3, 4},
    {280, "Average Trial :", 31, 50, 3, 4},
    {320, "Average Time :", 4, 6, 3, 4},
};

}  // namespace

void DrawComparisonHeader(std::int16_t& boardLeft, std::uint8_t holes) {
  boardLeft = static_cast<std::int16_t>((670 - 50 * holes) / 2);
  MouseWindow(540, 400, static_cast<std::int16_t>(GetMaxX()), static_cast<std::int16_t>(GetMaxY()));
  ClearViewPort();

  SetTextStyle(TriplexFont, HorizDir, 4);
  SetTextJustify(RightText, CenterText);
  SetColor(5);
  OutTextXY(boardLeft + 20 * holes, 40, "Secret Code :");

  SetColor(2);
  SetTextJustify(CenterText, CenterText);
  OutTextXY(160, 100, "Strategy 1");
  OutTextXY(480, 100, "Strategy 2");
}

void DrawComparisonFrame(std::uint8_t holes, std::uint8_t colours) {
  for (int k = 1; k <= FrameRounds; ++k) {
    SetColor(RandomBelow(FrameColourRange));
    Rectangle(12 - k, 129 + k, 297 + k, 380 - k);   // strategy 1 panel
    Rectangle(342 - k, 129 + k, 627 + k, 380 - k);  // strategy 2 panel
    Rectangle(12 - k, 399 + k, 87 + k, 480 - k);    // size box
    Rectangle(132 - k, 399 + k, 507 + k, 480 - k);  // game box
    Rectangle(552 - k, 399 + k, 627 + k, 480 - k);  // stop box
  }

  SetColor(1);
  OutTextXY(590, 435, "Stop");
  SetTextJustify(LeftText, CenterText);
  OutTextXY(145, 435, "Game  number");

  SetTextStyle(SmallFont, HorizDir, 5);
  OutTextXY(20, 430, SizeText(holes, "Holes"));
  OutTextXY(20, 450, SizeText(colours, "Colors"));
}

void DrawComparisonLabels() {
  SetColor(1);
  SetTextJustify(LeftText, CenterText);
  SetTextStyle(TriplexFont, HorizDir, UserCharSize);
  for (int h = 0; h <= 1; ++h) {
    for (const RowLabel& label : RowLabels) {
      SetUserCharSize(label.multX, label.divX, label.multY, label.divY);
      OutTextXY(330 * h + 30, label.y, label.text);
    }
  }
}

Board DrawComparisonScreen(std::uint8_t holes, std::uint8_t colours) {
  Board board{holes, colours, 0};
  DrawComparisonHeader(board.left, holes);
  AnnounceScreen("comparison " + std::to_string(holes) + ' ' + std::to_string(colours));
  DrawComparisonFrame(holes, colours);
  DrawComparisonLabels();
  return board;
}

void ShowComparisonLine(const std::string& avgTries1, const std::string& avgTries2,
                        const std::string& avgTime1, const std::string& avgTime2,
                        const std::string& time1, const std::string& time2,
                        const std::string& tries1, const std::string& tries2,
                        const std::string& game) {
  FilledBar(190, 145, 295, 365, 0);
  FilledBar(520, 145, 625, 365, 0);
  const ScreenArea number = GameNumberArea();
  FilledBar(number.left, number.top, number.right, number.bottom, 0);

  SetColor(6);
  SetTextStyle(SmallFont, HorizDir, 7);
  SetTextJustify(RightText, CenterText);
  OutTextXY(290, 180, tries1);
  OutTextXY(290, 230, time1);
  OutTextXY(290, 280, avgTries1);
  OutTextXY(290, 320, avgTime1);
  OutTextXY(620, 180, tries2);
  OutTextXY(620, 230, time2);
  OutTextXY(620, 280, avgTries2);
  OutTextXY(620, 320, avgTime2);

  SetTextStyle(TriplexFont, HorizDir, 4);
  OutTextXY(495, 435, game);
}

ScreenArea GameNumberArea() {
  return {390, 414, 495, 467};
}

bool StopButtonHit() {
  const std::int16_t x = MouseX();
  const std::int16_t y = MouseY();
  return x >= 552 && x <= 627 && y >= 412 && y <= 467 && !ButtonUpNow(LeftButtonMask);
}
