// The intro and end cards on the headless host: their options, what they draw and play, when they
// end, the dissolve, and the presentation of the effects that draw and at once erase.
#include "screens/intro.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "mouse/mouse.h"
#include "music/music.h"
#include "platform/graphics.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "platform/quoted.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "screens/colours.h"
#include "shell/script_player.h"
#include "support/graphics.h"

namespace {

const std::string TitleText = "VORLEN KESH";
const std::string HintText = "Hit Mouse-Right";
const int TitleColours[] = {1, 5, 2, 7, 6, 3, 9, 4, 8, 11};

// The headless host, watched: what the screen holds at the first read of the input and at every
// presentation.
class WatchingHost final : public Host {
 public:
  WatchingHost(Script script, std::ostringstream* trace)
      : player_(std::move(script)), inner_(TimeOfDay{12, 0, 0, 0}, 1, trace) {
    inner_.SetInputSource(&player_);
  }

  std::optional<Framebuffer> atFirstRead;
  PointerState pointerAtFirstRead;
  bool cursorShownAtFirstRead = false;
  bool cursorShown = false;
  std::function<void()> onPresent;

  Result<Done> OpenScreen() override { return inner_.OpenScreen(); }
  void CloseScreen() override { inner_.CloseScreen(); }
  void Present() override {
    if (onPresent) onPresent();
    inner_.Present();
  }
  void SetCursor(const CursorOverlay& cursor) override {
    cursorShown = cursor.visible;
    inner_.SetCursor(cursor);
  }
  PointerState ReadPointer(bool mayWait) override {
    const PointerState state = inner_.ReadPointer(mayWait);
    if (!atFirstRead) {
      atFirstRead = TheScreen();
      pointerAtFirstRead = state;
      cursorShownAtFirstRead = cursorShown;
    }
    return state;
  }
  void MovePointer(int x, int y) override { inner_.MovePointer(x, y); }
  void ConfinePointer(const ScreenRect& area) override { inner_.ConfinePointer(area); }
  int ReadKey() override { return inner_.ReadKey(); }
  void Delay(int ms) override { inner_.Delay(ms); }
  TimeOfDay Now() override { return inner_.Now(); }
  void SetTickHandler(void (*handler)()) override { inner_.SetTickHandler(handler); }
  void Tone(int hz) override { inner_.Tone(hz); }
  void ToneOff() override { inner_.ToneOff(); }
  void SpeakerTone(int divisor) override { inner_.SpeakerTone(divisor); }
  void SpeakerOff() override { inner_.SpeakerOff(); }
  void MusicStarted(std::string_view tune) override { inner_.MusicStarted(tune); }
  void TextWrite(std::string_view text) override { inner_.TextWrite(text); }
  void TextClear() override { inner_.TextClear(); }
  std::string TextReadLine() override { return inner_.TextReadLine(); }
  [[noreturn]] void End(int code) override { inner_.End(code); }

 private:
  ScriptPlayer player_;
  HeadlessHost inner_;
};

// One text line of the trace.
struct Drawn {
  int x = 0;
  int y = 0;
  int colour = 0;
  std::string text;
};

std::optional<Drawn> ReadTextLine(const std::string& line) {
  std::istringstream in(line);
  long ms = 0;
  std::string kind;
  Drawn drawn;
  if (!(in >> ms >> kind) || kind != "text" || !(in >> drawn.x >> drawn.y >> drawn.colour)) {
    return std::nullopt;
  }
  std::string rest;
  std::getline(in, rest);
  // ` "TEXT"`: none of the cards' texts holds a quote or a backslash.
  drawn.text = rest.substr(2, rest.size() - 3);
  return drawn;
}

std::vector<Drawn> TextsOf(const std::string& trace) {
  std::vector<Drawn> texts;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (const auto drawn = ReadTextLine(line)) texts.push_back(*drawn);
  }
  return texts;
}

std::string LastLine(std::string_view trace) {
  if (trace.size() < 2) return "";
  const auto end = trace.size() - 1;
  const auto start = trace.rfind('\n', end - 1);
  const auto from = start == std::string::npos ? 0 : start + 1;
  return std::string(trace.substr(from, end - from));
}

bool HasMusic(const std::string& trace, std::string_view tune) {
  return trace.find("music " + Quoted(tune) + "\n") != std::string::npos;
}

int CountIn(const Framebuffer& screen, int colour, int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) count += screen.At(x, y) == colour;
  }
  return count;
}

class CardTest : public ::testing::Test {
 protected:
  // Graphics opened, then a host that plays `source`, made after the library is reset so that
  // it traces every text drawn.
  void Run(const std::string& source, std::vector<std::string> args = {}, std::uint64_t seed = 7) {
    const auto script = ReadScript(source);
    ASSERT_TRUE(script) << script.Why().line << ": " << script.Why().message;
    SetHost(nullptr);
    OpenTestGraphics();
    InstallFonts();
    SetGamePalette();
    trace.str("");
    host = std::make_unique<WatchingHost>(*script, &trace);
    SetHost(host.get());
    ResetMouseDriver();
    introCard = ReadCardOptions(args, IntroOff, IntroTuneOff);
    endCard = ReadCardOptions(args, EndOff, EndTuneOff);
    SeedRandom(seed);
  }
  void TearDown() override {
    if (host) StopMusic();
    SetTextListener(nullptr);
    SetHost(nullptr);
  }

  // Whether the right button is down now: after a card has ended on it, every action of the
  // script has been taken.
  bool RightButtonDown() { return !ButtonUpNow(2); }

  std::ostringstream trace;
  std::unique_ptr<WatchingHost> host;
  // What the arguments given to Run say about each card.
  CardOptions introCard;
  CardOptions endCard;
};

// The card ends at a press of the right button once the hint creeps.
const std::string EndIntro = "await Hit Mouse-Right\npress right\n";

TEST(CardOptions, EachArgumentMatchesAnOptionOnlyAsAWholeAndExactly) {
  struct Case {
    std::vector<std::string> args;
    CardOptions intro;
    CardOptions end;
  };
  const CardOptions both{true, true};
  const CardOptions silent{true, false};
  const CardOptions off{false, false};
  const Case cases[] = {
      {{}, both, both},
      {{"introoff"}, off, both},
      {{"mintrooff"}, silent, both},
      {{"introoff", "mintrooff"}, off, both},
      {{"mintrooff", "introoff"}, off, both},
      {{"endoff"}, both, off},
      {{"mendoff"}, both, silent},
      {{"endoff", "mendoff", "mintrooff"}, silent, off},
      {{"fast", "mendoff", "", "introoff", "x"}, off, silent},
      {{"Introoff", "/introoff", "introoff,", "INTROOFF", "introof", "introoffs"}, both, both},
      {{"Mintrooff", "-mintrooff", "mintrooff.", "Endoff", "/endoff", "mendoff,", "mEndoff"},
       both,
       both},
      {{"introoff mintrooff", " endoff", "mendoff "}, both, both},
  };
  for (const Case& c : cases) {
    std::string where;
    for (const std::string& arg : c.args) where += "[" + arg + "]";
    const CardOptions intro = ReadCardOptions(c.args, IntroOff, IntroTuneOff);
    EXPECT_EQ(intro.show, c.intro.show) << where;
    EXPECT_EQ(intro.tune, c.intro.tune) << where;
    const CardOptions end = ReadCardOptions(c.args, EndOff, EndTuneOff);
    EXPECT_EQ(end.show, c.end.show) << where;
    EXPECT_EQ(end.tune, c.end.tune) << where;
  }
}

TEST_F(CardTest, TheIntroDrawsItsTextsInOrderWithItsTuneUnlessMintrooff) {
  struct Case {
    std::vector<std::string> args;
    bool tune;
  };
  const Case cases[] = {{{}, true}, {{"mintrooff"}, false}, {{"endoff", "mendoff"}, true}};
  for (const Case& c : cases) {
    Run(EndIntro, c.args);
    ShowIntro(12, introCard);
    const std::string events = trace.str();
    EXPECT_EQ(HasMusic(events, IntroTune), c.tune) << events.substr(0, 400);
    // The tune starts before anything is drawn.
    EXPECT_EQ(events.rfind("0 music ", 0) == 0, c.tune);

    // In order, each run of copies of one text taken as one.
    std::vector<std::string> order;
    std::vector<int> creditColours;
    for (const Drawn& drawn : TextsOf(events)) {
      if (order.empty() || order.back() != drawn.text) order.push_back(drawn.text);
      if (drawn.text == "Programmed by") creditColours.push_back(drawn.colour);
    }
    const std::vector<std::string> expected = {
        TitleText,        "Programmed by", std::string(AuthorLine), std::string(ContactLine), "BY",
        "March MCMXCIII", HintText};
    EXPECT_EQ(order, expected);
    // The credit shows in colour 3 and vanishes in the card's colour.
    EXPECT_EQ(creditColours, (std::vector<int>{3, 10}));
  }
}

TEST_F(CardTest, TheCardHasItsOwnPaletteWhileItShowsAndTheGamesAfter) {
  Run(EndIntro);
  ShowIntro(12, introCard);
  ASSERT_TRUE(host->atFirstRead);
  EXPECT_EQ(host->atFirstRead->palette[0], 24);
  EXPECT_EQ(host->atFirstRead->palette[10], 60);
  EXPECT_EQ(TheScreen().palette[0], 0);
  EXPECT_EQ(TheScreen().palette[10], 3);
  // The rest of the game's palette is untouched.
  EXPECT_EQ(TheScreen().palette[1], 4);
  EXPECT_EQ(TheScreen().palette[14], 20);
}

TEST_F(CardTest, IntroOffDrawsNothingAndReadsNothingButStillSetsThePalette) {
  const std::vector<std::string> cases[] = {
      {"introoff"}, {"introoff", "mintrooff"}, {"mintrooff", "fast", "introoff"}};
  for (const auto& args : cases) {
    // No input at all: a read would run the script out.
    Run("", args);
    FilledBar(0, 0, 639, 479, 7);
    SetPalette(0, 24);
    SetPalette(10, 60);
    ShowIntro(12, introCard);
    EXPECT_EQ(trace.str(), "") << args.size();
    EXPECT_EQ(CountColour(7), 640 * 480);
    EXPECT_EQ(TheScreen().palette[0], 0);
    EXPECT_EQ(TheScreen().palette[10], 3);
    EXPECT_FALSE(host->atFirstRead);
  }
}

TEST_F(CardTest, EachTitleLetterIsFilledInItsColourAndTheCardAroundKeepsItsOwn) {
  Run(EndIntro);
  ShowIntro(12, introCard);
  ASSERT_TRUE(host->atFirstRead);
  const Framebuffer& card = *host->atFirstRead;

  // Where the letters are, from the same text drawn alone.
  ClearViewPort();
  SetTextStyle(FontNumber(UserFont::FontBold), HorizDir, 5);
  SetTextJustify(CenterText, CenterText);
  SetColor(15);
  OutTextXY(319, 120, TitleText);
  const Box title = InkBox();
  const std::vector<Point> points = TextFillPoints(319, 120, TitleText);
  ASSERT_EQ(points.size(), TitleText.size());
  ASSERT_FALSE(title.Empty());

  int letter = 0;
  for (std::size_t k = 0; k < TitleText.size(); ++k) {
    if (TitleText[k] == ' ') continue;
    const int colour = TitleColours[letter++];
    EXPECT_EQ(card.At(points[k].x, points[k].y), colour) << TitleText[k];
    // The whole inside, not a pixel of it.
    EXPECT_GT(CountIn(card, colour, title.left, title.top, title.right, title.bottom), 150)
        << TitleText[k];
  }
  // Just outside the title, the card is untouched on every side.
  for (int x = 80; x <= 560; ++x) {
    ASSERT_EQ(card.At(x, title.top - 1), 10) << x;
    ASSERT_EQ(card.At(x, title.bottom + 1), 10) << x;
  }
  for (int y = title.top; y <= title.bottom; ++y) {
    ASSERT_EQ(card.At(title.left - 1, y), 10) << y;
    ASSERT_EQ(card.At(title.right + 1, y), 10) << y;
  }
  // Inside the title's box only outlines, card and the letters' colours.
  for (int y = title.top; y <= title.bottom; ++y) {
    for (int x = title.left; x <= title.right; ++x) {
      const int pixel = card.At(x, y);
      ASSERT_TRUE(pixel == 0 || pixel == 10 || pixel == 1 || pixel == 5 || pixel == 2 ||
                  pixel == 7 || pixel == 6 || pixel == 3 || pixel == 9 || pixel == 4 ||
                  pixel == 8 || pixel == 11)
          << x << ", " << y << ": " << pixel;
    }
  }
}

TEST_F(CardTest, TheAuthorLineFliesInWithoutATraceAndRestsWithItsShadow) {
  Run(EndIntro);
  ShowIntro(12, introCard);
  ASSERT_TRUE(host->atFirstRead);
  const Framebuffer& card = *host->atFirstRead;
  // Every exclusive-or copy was taken away again: colour 12 on the background, 6 on the card.
  EXPECT_EQ(CountIn(card, 12, 0, 0, 639, 479), 0);
  EXPECT_EQ(CountIn(card, 6, 0, 150, 639, 479), 0);
  EXPECT_EQ(CountIn(card, 6, 0, 0, 639, 90), 0);
  // The line in colour 0 over its shadow in colour 1, on the card.
  EXPECT_GT(CountIn(card, 0, 81, 160, 559, 250), 200);
  EXPECT_GT(CountIn(card, 1, 81, 160, 559, 250), 100);
}

TEST_F(CardTest, TheCreditsFitTheCard) {
  Run("");
  struct Case {
    int font;
    int size;  // 0: 216/200
    std::string_view text;
    int x, y;
  };
  const Case cases[] = {
      {FontNumber(UserFont::FontTscr), 0, AuthorLine, 320, 220},
      {FontNumber(UserFont::FontTscr), 0, AuthorLine, 317, 217},
      {SmallFont, 6, ContactLine, 320, 260},
  };
  for (const Case& c : cases) {
    ClearViewPort();
    SetTextStyle(c.font, HorizDir, c.size == 0 ? 1 : c.size);
    if (c.size == 0) SetUserCharSize(216, 200, 216, 200);
    SetTextJustify(CenterText, CenterText);
    SetColor(15);
    OutTextXY(c.x, c.y, c.text);
    const Box ink = InkBox();
    EXPECT_FALSE(ink.Empty()) << c.text;
    EXPECT_TRUE(ink.left > 80 && ink.right < 560 && ink.top > 80 && ink.bottom < 400)
        << c.text << ": " << ink.Text();
  }
}

TEST_F(CardTest, EachStepOfTheFlyInIsPresentedWhileTheLineStands) {
  Run(EndIntro);
  const std::string author = "\"" + std::string(AuthorLine) + "\"";
  int steps = 0;
  int unchanged = 0;
  std::optional<Framebuffer> before;
  host->onPresent = [&] {
    const std::string last = LastLine(trace.view());
    if (last.find(author) == std::string::npos) return;
    // Presented after the first, showing draw of the step, in colour 12.
    EXPECT_NE(last.find(" 12 " + author), std::string::npos) << last;
    ++steps;
    if (before && before->pixels == TheScreen().pixels) ++unchanged;
    before = TheScreen();
  };
  ShowIntro(12, introCard);
  // Sizes 0, 3, ..., 216, each one seen.
  EXPECT_EQ(steps, 73);
  EXPECT_EQ(unchanged, 0);
}

TEST_F(CardTest, TheHintCreepsLeftAPixelAPassShownAtEachAndComesBackFromTheRight) {
  // Long enough for more than one crossing of the 800 pixels.
  Run("await Hit Mouse-Right\nwait 2400\npress right\n");
  // At each presentation while the hint creeps: where it stands and whether it is seen.
  struct Shown {
    int x;
    bool seen;
  };
  std::vector<Shown> presented;
  host->onPresent = [&] {
    const auto drawn = ReadTextLine(LastLine(trace.view()));
    // (The dissolve presents after the last hint was painted over.)
    if (!drawn || drawn->text != HintText || drawn->colour != 12) return;
    presented.push_back({drawn->x, CountIn(TheScreen(), 12, 0, 401, 639, 479) > 0});
  };
  ShowIntro(12, introCard);

  std::vector<Drawn> hints;
  for (const Drawn& drawn : TextsOf(trace.str())) {
    if (drawn.text == HintText) hints.push_back(drawn);
  }
  ASSERT_GT(hints.size(), 2u * 801);
  ASSERT_EQ(hints.size() % 2, 0u);
  int expectedX = 799;
  for (std::size_t k = 0; k < hints.size(); k += 2) {
    // Shown in colour 12 and at once painted over in colour 0, at the same place.
    ASSERT_EQ(hints[k].x, expectedX) << k;
    ASSERT_EQ(hints[k].y, 440);
    ASSERT_EQ(hints[k].colour, 12);
    ASSERT_EQ(hints[k + 1].x, expectedX);
    ASSERT_EQ(hints[k + 1].y, 440);
    ASSERT_EQ(hints[k + 1].colour, 0);
    expectedX = expectedX == 0 ? 799 : expectedX - 1;
  }
  // Every pass is presented while its text stands, and seen wherever it is wholly on the screen.
  const int width = TextWidth(HintText);
  ASSERT_EQ(presented.size(), hints.size() / 2);
  for (std::size_t k = 0; k < presented.size(); ++k) {
    ASSERT_EQ(presented[k].x, hints[2 * k].x);
    if (presented[k].x >= width && presented[k].x <= 639) {
      ASSERT_TRUE(presented[k].seen) << presented[k].x;
    }
  }
  // The pointer waits on the card with the mouse icon, shown, and is hidden after.
  EXPECT_EQ(host->pointerAtFirstRead.x, 319);
  EXPECT_EQ(host->pointerAtFirstRead.y, 90);
  EXPECT_TRUE(host->cursorShownAtFirstRead);
  EXPECT_FALSE(host->cursorShown);
}

TEST_F(CardTest, ALeftPressAloneEndsNeitherCard) {
  struct Case {
    const char* name;
    std::string script;
    std::function<void()> card;
  };
  const Case cases[] = {
      {"intro",
       "await Hit Mouse-Right\npress left\nwait 300\nrelease left\nclick 300 300\nwait 100\n"
       "press right\n",
       [this] { ShowIntro(12, introCard); }},
      {"end", "press left\nwait 300\nrelease left\nclick 300 300\nwait 100\npress right\n",
       [this] { ShowEnd(endCard); }},
  };
  for (const Case& c : cases) {
    Run(c.script);
    c.card();
    EXPECT_TRUE(RightButtonDown()) << c.name << " ended before the right button";
  }
}

TEST_F(CardTest, TheDissolveDraws220RandomLinesPerSpeedUnitInTheBackgroundColour) {
  for (const int speed : {1, 12}) {
    Run(EndIntro, {}, 99);
    ShowIntro(static_cast<std::uint16_t>(speed), introCard);
    // The same draws, in the same order: x1, y1, x2, y2 of each line.
    RandomGenerator reference(99);
    int notBackground = 0;
    for (int line = 0; line < 220 * speed; ++line) {
      const int x1 = reference.Below(639);
      const int y1 = reference.Below(479);
      const int x2 = reference.Below(639);
      const int y2 = reference.Below(479);
      notBackground += TheScreen().At(x1, y1) != 0;
      notBackground += TheScreen().At(x2, y2) != 0;
    }
    EXPECT_EQ(notBackground, 0) << speed;
    // No draw more and none fewer.
    EXPECT_EQ(RandomBelow(1 << 30), reference.Below(1 << 30)) << speed;
    // At the usual speed the card has sunk far into the background.
    if (speed == 12) {
      EXPECT_LT(CountColour(10), 481 * 321 / 5);
    }
  }
}

TEST_F(CardTest, TheIntroLeavesItsSettingsAndThePointerOnTheCard) {
  Run(EndIntro);
  ShowIntro(12, introCard);
  const DrawState& state = TheDrawState();
  EXPECT_EQ(state.writeMode, CopyPut);
  EXPECT_EQ(state.colour, 0);
  EXPECT_EQ(state.text.font, SmallFont);
  EXPECT_EQ(state.text.size, 5);
  EXPECT_EQ(state.text.horizontal, RightText);
  EXPECT_EQ(state.text.vertical, CenterText);
  MouseMoveTo(0, 0);
  EXPECT_EQ(MouseX(), 90);
  EXPECT_EQ(MouseY(), 90);
  MouseMoveTo(639, 479);
  EXPECT_EQ(MouseX(), 550);
  EXPECT_EQ(MouseY(), 390);
}

TEST_F(CardTest, TheEndPilesFortyCopiesInRandomColoursAroundTheMiddle) {
  struct Case {
    std::vector<std::string> args;
    bool tune;
  };
  const Case cases[] = {{{}, true}, {{"mendoff"}, false}, {{"introoff", "mintrooff"}, true}};
  for (const Case& c : cases) {
    Run("press right\n", c.args, 5);
    FilledBar(0, 0, 639, 479, 7);
    ShowEnd(endCard);
    const std::string events = trace.str();
    EXPECT_EQ(HasMusic(events, EndTune), c.tune);
    EXPECT_EQ(events.rfind("0 music ", 0) == 0, c.tune);

    const std::vector<Drawn> texts = TextsOf(events);
    ASSERT_EQ(texts.size(), 40u);
    // d, then e, then the colour, for each copy.
    RandomGenerator reference(5);
    int x = 319;
    int y = 239;
    for (const Drawn& drawn : texts) {
      EXPECT_EQ(drawn.text, "The End");
      EXPECT_LE(std::abs(drawn.x - x), 1);
      EXPECT_LE(std::abs(drawn.y - y), 1);
      x += reference.Below(3) - 1;
      y += reference.Below(3) - 1;
      const int colour = reference.Below(100);
      EXPECT_EQ(drawn.x, x);
      EXPECT_EQ(drawn.y, y);
      EXPECT_EQ(drawn.colour, colour % 16);
    }
    // Drawn on a cleared screen, with the pointer never shown.
    EXPECT_EQ(TheScreen().At(0, 0), 0);
    EXPECT_EQ(TheScreen().At(639, 479), 0);
    EXPECT_FALSE(host->cursorShown);
    EXPECT_FALSE(host->cursorShownAtFirstRead);
  }
}

TEST_F(CardTest, EndOffReturnsAtOnceWithoutDrawingOrPlaying) {
  for (const auto& args :
       {std::vector<std::string>{"endoff"}, std::vector<std::string>{"mendoff", "endoff"}}) {
    Run("", args);
    FilledBar(0, 0, 639, 479, 7);
    ShowEnd(endCard);
    EXPECT_EQ(trace.str(), "");
    EXPECT_EQ(CountColour(7), 640 * 480);
    EXPECT_FALSE(host->atFirstRead);
  }
}

}  // namespace
