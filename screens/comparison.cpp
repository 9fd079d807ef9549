// The comparison table of the compared strategies.
#include "screens/comparison.h"

#include <algorithm>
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
  AnnounceScreen({ScreenKind::Comparison, holes, colours});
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

namespace {

// A figure of the table: where it is written, in which font, and the bar that holds it.
struct FigureCell {
  int x;
  int y;
  int font;
  int size;
  TextArea bar;
};

// In the order ShowComparisonLine writes them.
constexpr TextArea LeftFigures{190, 145, 295, 365};
constexpr TextArea RightFigures{520, 145, 625, 365};
constexpr TextArea GameFigure{390, 414, 495, 467};
constexpr FigureCell FigureCells[9] = {
    {290, 180, SmallFont, 7, LeftFigures},  {290, 230, SmallFont, 7, LeftFigures},
    {290, 280, SmallFont, 7, LeftFigures},  {290, 320, SmallFont, 7, LeftFigures},
    {620, 180, SmallFont, 7, RightFigures}, {620, 230, SmallFont, 7, RightFigures},
    {620, 280, SmallFont, 7, RightFigures}, {620, 320, SmallFont, 7, RightFigures},
    {495, 435, TriplexFont, 4, GameFigure},
};

// Places the figure's text in its cell, in its cell's font; records where it draws.
void PlaceFigure(ComparisonShown& shown, std::size_t figure, std::string_view text) {
  const FigureCell& cell = FigureCells[figure];
  SetTextStyle(cell.font, HorizDir, cell.size);
  shown.inks[figure] = PlaceText(cell.x, cell.y, text, shown.characters[figure]);
}

}  // namespace

void ShowComparisonChanges(ComparisonShown& shown, std::string_view avgTries1,
                           std::string_view avgTries2, std::string_view avgTime1,
                           std::string_view avgTime2, std::string_view time1,
                           std::string_view time2, std::string_view tries1, std::string_view tries2,
                           std::string_view game) {
  const std::array<std::string_view, 9> figures = {tries1, time1,     avgTries1, avgTime1, tries2,
                                                   time2,  avgTries2, avgTime2,  game};
  SetTextJustify(RightText, CenterText);
  if (!shown.lineShown) {
    for (std::size_t i = 0; i < figures.size(); ++i) {
      PlaceFigure(shown, i, figures[i]);
      shown.figures[i] = figures[i];
    }
    ShowComparisonLine(shown.figures[2], shown.figures[6], shown.figures[3], shown.figures[7],
                       shown.figures[1], shown.figures[5], shown.figures[0], shown.figures[4],
                       shown.figures[8]);
    shown.lineShown = true;
    return;
  }
  // Each bar is black but where its figures' characters draw, all in one colour. So a changed
  // figure is rewritten over its old text within its bar (where the characters that go reach is
  // erased, the new ones drawn and those that reach into what was erased), and then every
  // character of another figure that reaches into what a figure erased is drawn again: nothing
  // else in the bars changes. A character that reaches out of its bar leaves there what it left
  // before, as a full rewrite does.
  struct Erased {
    TextArea area;
    std::size_t figure;
  };
  std::array<Erased, 9> erased{};
  std::size_t erasedCount = 0;
  std::array<bool, 9> changed{};
  SetColor(6);
  for (std::size_t i = 0; i < figures.size(); ++i) {
    if (figures[i] == shown.figures[i]) continue;
    changed[i] = true;
    shown.figures[i] = figures[i];
    const FigureCell& cell = FigureCells[i];
    SetTextStyle(cell.font, HorizDir, cell.size);
    const RewrittenText rewritten =
        RewriteText(cell.x, cell.y, figures[i], cell.bar, 0, shown.characters[i]);
    shown.inks[i] = rewritten.ink;
    if (!rewritten.erased.Empty()) erased[erasedCount++] = {rewritten.erased, i};
  }
  const auto reachesErased = [&](std::size_t figure, const TextArea& ink) {
    for (std::size_t e = 0; e < erasedCount; ++e) {
      if (erased[e].figure != figure && ink.Overlaps(erased[e].area)) return true;
    }
    return false;
  };
  for (std::size_t i = 0; i < figures.size() && erasedCount > 0; ++i) {
    if (!reachesErased(i, shown.inks[i])) continue;
    const FigureCell& cell = FigureCells[i];
    SetTextStyle(cell.font, HorizDir, cell.size);
    bool drawn = false;
    for (const PlacedCharacter& character : shown.characters[i]) {
      if (character.ink.Empty() || !reachesErased(i, character.ink)) continue;
      PlotPlacedCharacter(character);
      drawn = true;
    }
    if (drawn && !changed[i]) TellTextWritten(cell.x, cell.y, figures[i]);
  }
  // The state ShowComparisonLine leaves.
  SetFillStyle(SolidFill, 0);
  SetColor(6);
  SetTextStyle(TriplexFont, HorizDir, 4);
  SetTextJustify(RightText, CenterText);
}

void ShowComparisonSecret(const Session& session, const Board& board, ComparisonShown& shown,
                          const Code& secret) {
  if (!shown.secretShown) {
    DrawSecretRow(session, board, secret, SecretRowShows::Pegs);
    shown.secretShown = true;
    shown.secret = secret;
    return;
  }
  // The row's box is one colour but for its pegs, which stand apart and all alike: a peg of
  // another colour is drawn again on the box's colour, in the square that holds it, or put there
  // as it was drawn before (the pegs of a monochrome monitor carry their letters, which are
  // written each time).
  const std::int16_t y = RowY(0);
  for (std::uint8_t k = 1; k <= board.holes; ++k) {
    const int colour = secret[k];
    if (colour == shown.secret[k]) continue;
    const auto x = board.PegX(k);
    const auto left = static_cast<std::int16_t>(x - PegRadius - 1);
    const auto top = static_cast<std::int16_t>(y - PegRadius - 1);
    const auto right = static_cast<std::int16_t>(x + PegRadius + 1);
    const auto bottom = static_cast<std::int16_t>(y + PegRadius + 1);
    std::vector<std::uint8_t>& peg = shown.pegs[static_cast<std::size_t>(colour)];
    if (!session.monochromeFlag && !peg.empty()) {
      PutImage(left, top, peg.data(), CopyPut);
      continue;
    }
    FilledBar(left, top, right, bottom, SecretRowBoxColour);
    DrawPeg(session, x, y, static_cast<std::uint8_t>(colour), PegRadius);
    if (!session.monochromeFlag) {
      peg.resize(ImageSize(left, top, right, bottom));
      GetImage(left, top, right, bottom, peg.data());
    }
  }
  shown.secret = secret;
  // The state DrawSecretRow leaves: the outline colour, and the fill of its last peg.
  SetColor(0);
  SetFillStyle(SolidFill, secret[board.holes]);
  if (session.monochromeFlag) {
    SetTextJustify(CenterText, CenterText);
    SetTextStyle(SmallFont, HorizDir, 6);
  }
}

ScreenArea GameNumberArea() {
  return {static_cast<std::int16_t>(GameFigure.left), static_cast<std::int16_t>(GameFigure.top),
          static_cast<std::int16_t>(GameFigure.right),
          static_cast<std::int16_t>(GameFigure.bottom)};
}

bool StopButtonHit() {
  const std::int16_t x = PressX(LeftButtonMask);
  const std::int16_t y = PressY(LeftButtonMask);
  const bool hit = x >= 552 && x <= 627 && y >= 412 && y <= 467 && !ButtonUpNow(LeftButtonMask);
  if (hit) TakePress(LeftButtonMask);
  return hit;
}
