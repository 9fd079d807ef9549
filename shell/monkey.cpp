// Random play: it tells the screen at hand from the screens' announcements, the cursor's shape and
// the prompts drawn, and then mostly does what a player of that screen would do, now and then
// something else.
#include "shell/monkey.h"

#include <array>
#include <cstdint>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/code.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "screens/board.h"
#include "screens/menu.h"
#include "screens/places.h"
#include "shell/script_symbols.h"

namespace {

using u8 = std::uint8_t;

// The board's plate, where a hole is empty.
constexpr int BoardBrown = 14;

// The framebuffer itself, whatever viewport the program has set.
int Pixel(int x, int y) {
  if (x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) return -1;
  return TheScreen().At(x, y);
}

bool IsPegColour(int colour) {
  return colour >= 1 && colour <= 10;
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The prompts that tell what the board waits for; other texts leave the last one standing.
constexpr std::array<std::string_view, 10> Prompts = {
    "Enter your guess", "Enter secret code", "Enter a guess-code", "Enter the answer",
    "Enter another",    "Hit left key",      "Hit right key",      "Play now",
    "Wait please",      "Wait the Jingle",
};

class Monkey final : public ActionSource {
 public:
  explicit Monkey(std::uint64_t seed) : seed_(seed), random_(seed) {}

  std::vector<Action> Next(const MonkeyView& view) override {
    out_.clear();
    Observe(view);
    view_ = &view;
    const ShownScreen& shown = view.screen;
    // The board of the size it announced, where DrawBoard puts it.
    board_ = Board::Centred(static_cast<u8>(shown.holes), static_cast<u8>(shown.colours));
    const ScreenKind screen = shown.kind;
    if (screen != lastScreen_) digits_ = 0;
    lastScreen_ = screen;
    if (Chance(0.04)) {
      Wander();
    } else if (view.readingKey) {
      OnNames();
    } else if ((endCard_ || CursorIs(RightKeyShape)) && Chance(0.85)) {
      // The end card and "Hit right key of mouse" wait for the right button.
      RightClick();
    } else {
      switch (screen) {
        case ScreenKind::Intro:
          Chance(0.85) ? RightClick() : Wander();
          break;
        case ScreenKind::Monitor:
          Click(MonitorPlace(!Chance(0.2)));
          break;
        case ScreenKind::Menu:
          OnMenu();
          break;
        case ScreenKind::Difficulty:
          OnDifficulty();
          break;
        case ScreenKind::Count:
          OnGameCount();
          break;
        case ScreenKind::Comparison:
          OnComparison();
          break;
        case ScreenKind::Board:
          OnBoard();
          break;
        default:
          // The names and the end card are met above; before the first screen, nothing to aim at.
          Wander();
          break;
      }
    }
    return out_;
  }

  void Finished(int code, std::int64_t actions) override {
    std::cerr << "monkey: seed " << seed_ << ", " << actions << " actions, exit " << code
              << "; items started" << Counts(started_) << "; finished" << Counts(finished_)
              << "; codes found" << Counts(found_) << '\n';
  }

 private:
  // --- What the program has shown ---
  void Observe(const MonkeyView& view) {
    for (const std::string& text : view.texts) {
      if (text == "Menu : Make Your Choice...") {
        item_ = 0;
        secretChosen_ = false;
        endCard_ = false;
      } else if (text == "The End") {
        endCard_ = true;
      } else if (StartsWith(text, "Found in")) {
        ++found_[item_];
      } else if (text.find("player's name") != std::string::npos) {
        nameLength_ = 0;
      }
      for (std::string_view prompt : Prompts) {
        if (StartsWith(text, prompt)) prompt_ = text;
      }
      if (text == "Hit right key of mouse" && item_ != 0 && !itemFinished_) {
        ++finished_[item_];
        itemFinished_ = true;
      }
    }
  }

  bool CursorIs(const CursorShape& shape) const {
    return view_->cursor.visible && view_->cursor.shape == shape;
  }

  // --- Screens ---
  void OnMenu() {
    auto item = static_cast<MenuItem>(1 + Below(MenuItems - 1));
    if (Chance(0.02)) item = MenuItem::QuitToDos;
    item_ = static_cast<int>(item);
    itemFinished_ = false;
    prompt_.clear();
    ++started_[item_];
    Click(MenuItemPlace(item));
  }

  void OnDifficulty() {
    // Mostly small games, so that a run plays many; now and then any box, refused or not.
    int holes = 0;
    int colours = 0;
    for (int attempt = 0; attempt < 50; ++attempt) {
      const bool small = Chance(0.75);
      holes = 1 + Below(small ? 5 : 10);
      colours = 1 + Below(small ? 6 : 10);
      const ScreenPoint box = SizePlace(holes, colours);
      if (Chance(0.05) || Pixel(box.x, box.y) == 8) break;
    }
    Click(SizePlace(holes, colours));
  }

  void OnGameCount() {
    // Short series: one or two digits, then Ok.
    const bool ok = (digits_ == 1 && Chance(0.6)) || digits_ >= 2;
    if (ok) {
      Click(CountOkPlace());
    } else {
      ++digits_;
      Click(CountDigitPlace(Chance(0.05) ? 0 : 1 + Below(9)));
    }
  }

  void OnComparison() {
    if (Chance(0.15)) {
      // Stop, held for a while: the series looks at it between its games.
      Move(590, 440);
      Press(LeftButton);
      for (int i = 0; i < 4; ++i) Move(Within(585, 10, 435, 10));
      Release(LeftButton);
    } else {
      Move(Within(540, 100, 400, 80));
    }
  }

  void OnNames() {
    if (nameLength_ == 0 && Chance(0.3)) {
      Type("Computer\r");
      return;
    }
    if (nameLength_ > 0 && Chance(0.15)) {
      Type("\r");
      nameLength_ = 0;
      return;
    }
    if (Chance(0.04)) {
      Key(Chance(0.5) ? "up" : "f1");
    } else {
      static constexpr std::string_view Letters =
          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .-'";
      Type(std::string(1, Letters[static_cast<std::size_t>(Below(Letters.size()))]));
    }
    ++nameLength_;
  }

  void OnBoard() {
    const bool waitsRight = CursorIs(RightKeyShape) || prompt_ == "Hit right key of mouse";
    if (waitsRight) {
      Chance(0.85) ? RightClick() : Wander();
    } else if (CursorIs(HourglassShape) || !view_->cursor.visible) {
      // The computer plays, a jingle sounds, or pieces fly: mostly the pointer just moves, at a
      // player's pace, however fast the search reads the mouse.
      Pause(100 + Below(400));
      if (Chance(0.0005)) {
        RightClick();
      } else if (Chance(0.05)) {
        Click(RandomSpot());
      } else {
        Move(RandomSpot());
      }
    } else if (StartsWith(prompt_, "Enter the answer")) {
      GiveAnswer();
    } else if (StartsWith(prompt_, "Enter another") ||
               prompt_.find("hit Vorlen Kesh") != std::string::npos) {
      Chance(0.35) ? ClickTitle() : ClickAside();
    } else if (StartsWith(prompt_, "Hit left key")) {
      ClickAside();
    } else {
      EnterPeg();
    }
  }

  // --- The board as it stands ---
  int Holes() const { return board_.holes; }
  int Colours() const { return board_.colours; }
  int PegAt(int row, int k) const {
    const ScreenPoint shown = PegShownPlace(Holes(), k, row);
    return Pixel(shown.x, shown.y);
  }
  int PinAt(int row, int i) const {
    const ScreenPoint shown = PinShownPlace(Holes(), i, row);
    return Pixel(shown.x, shown.y);
  }
  bool RowFull(int row) const {
    for (int k = 1; k <= Holes(); ++k) {
      if (!IsPegColour(PegAt(row, k))) return false;
    }
    return true;
  }
  // The first empty hole of a row, 0 when it has none.
  int FirstEmpty(int row) const {
    for (int k = 1; k <= Holes(); ++k) {
      const int colour = PegAt(row, k);
      if (!IsPegColour(colour)) return colour == BoardBrown ? k : 0;
    }
    return 0;
  }
  Code RowCode(int row) const {
    Code code;
    for (int k = 1; k <= Holes(); ++k) code[k] = static_cast<std::int8_t>(PegAt(row, k));
    return code;
  }

  // A peg dragged from the colour column, most of the time into the hole that is to be filled.
  void EnterPeg() {
    if (Chance(0.0002)) {
      RightClick();
      return;
    }
    if (Chance(0.04)) {
      Click(RandomSpot());
      return;
    }
    int row = -1;
    int hole = FirstEmpty(0);
    if (hole != 0) {
      row = 0;
    } else {
      for (int r = 1; r <= GuessRows && row < 0; ++r) {
        hole = FirstEmpty(r);
        if (hole != 0) row = r;
      }
    }
    const int colour = 1 + Below(Colours());
    int x = RandomX();
    int y = RandomY();
    if (row >= 0 && Chance(0.9)) {
      const ScreenPoint target = HolePlace(Holes(), hole, row);
      x = target.x + Below(5) - 2;
      y = target.y + Below(5) - 2;
    }
    const ScreenPoint peg = PalettePegPlace(colour);
    const int fromY = peg.y + Below(5) - 2;
    Move(peg.x + Below(5) - 2, fromY);
    Press(LeftButton);
    Move(Within((peg.x + x) / 2 - 10, 21, (fromY + y) / 2 - 10, 21));
    Move(x, y);
    Release(LeftButton);
  }

  // The pins of the answer, mostly the right ones for the code the monkey has in mind: the one
  // in the secret row when it shows one.
  void GiveAnswer() {
    int row = 0;
    for (int r = 1; r <= GuessRows && row == 0; ++r) {
      if (RowFull(r) && !RowFull(r % GuessRows + 1)) row = r;
    }
    if (row == 0 || Chance(0.2)) {
      switch (Below(4)) {
        case 0:
          ClickBlackSource();
          break;
        case 1:
          ClickWhiteSource();
          break;
        case 2:
          ClickTitle();
          break;
        default:
          Click(RandomSpot());
      }
      return;
    }
    const ::Answer answer = ScoreGuess(RowCode(row), Secret(), Holes());
    int given = 0;
    for (int i = 1; i <= Holes(); ++i) {
      const int pin = PinAt(row, i);
      if (pin == BlackPin || pin == WhitePin) ++given;
    }
    if (given < answer.blacks) {
      ClickBlackSource();
    } else if (given < answer.blacks + answer.whites) {
      ClickWhiteSource();
    } else {
      ClickTitle();
    }
  }

  Code Secret() {
    if (RowFull(0)) return RowCode(0);
    if (!secretChosen_) {
      secret_ = MakeSecret(Holes(), Colours(), [this](int n) { return Below(n); });
      secretChosen_ = true;
    }
    return secret_;
  }

  void ClickBlackSource() {
    const ScreenPoint source = PinSourcePlace(Colours(), true);
    Click(Within(source.x - 1, 3, source.y - 1, 3));
  }
  void ClickWhiteSource() {
    const ScreenPoint source = PinSourcePlace(Colours(), false);
    Click(Within(source.x - 1, 3, source.y - 1, 3));
  }
  void ClickTitle() {
    const ScreenPoint title = TitlePlace(Holes());
    Click(Within(title.x - 20, 41, title.y - 10, 21));
  }
  // A click that lands on nothing: on the board's right, clear of every row.
  void ClickAside() { Click(Within(600, 20, 440, 20)); }

  // Anything at all, inside the pointer's area.
  void Wander() {
    const int pick = Below(100);
    if (pick < 55) {
      Move(RandomSpot());
    } else if (pick < 90) {
      Click(RandomSpot());
    } else if (pick < 97) {
      Move(RandomSpot());
      Press(LeftButton);
      Move(RandomSpot());
      Release(LeftButton);
    } else if (pick < 99 || Chance(0.5)) {
      Type(std::string(1, static_cast<char>('a' + Below(26))));
    } else {
      RightClick();
    }
  }

  int RandomX() {
    const ScreenRect& area = view_->confinement;
    return area.left + Below(area.right - area.left + 1);
  }
  int RandomY() {
    const ScreenRect& area = view_->confinement;
    return area.top + Below(area.bottom - area.top + 1);
  }

  // Spots are drawn x first, then y, in statements of their own: the order in which a call's
  // arguments are worked out is the compiler's, and a seed must play the same run with each.
  struct Spot {
    int x;
    int y;
  };
  Spot RandomSpot() {
    const int x = RandomX();
    const int y = RandomY();
    return {x, y};
  }
  // A spot in the box of that corner and size.
  Spot Within(int left, int width, int top, int height) {
    const int x = left + Below(width);
    const int y = top + Below(height);
    return {x, y};
  }

  // --- Actions ---
  void Move(Spot spot) { Move(spot.x, spot.y); }
  void Click(Spot spot) { Click(spot.x, spot.y); }
  void Click(ScreenPoint point) { Click(point.x, point.y); }
  void Move(int x, int y) {
    Action action;
    action.kind = ActionKind::Move;
    action.x = x;
    action.y = y;
    out_.push_back(action);
  }
  void Button(ActionKind kind, int button) {
    Action action;
    action.kind = kind;
    action.buttons = button;
    out_.push_back(action);
  }
  void Pause(int ms) {
    Action action;
    action.kind = ActionKind::Wait;
    action.ms = ms;
    out_.push_back(action);
  }
  void Press(int button) { Button(ActionKind::Press, button); }
  void Release(int button) { Button(ActionKind::Release, button); }
  void Click(int x, int y) {
    Move(x, y);
    Press(LeftButton);
    Release(LeftButton);
  }
  void RightClick() {
    Press(RightButton);
    Release(RightButton);
  }
  void Keys(std::vector<int> keys) {
    Action action;
    action.kind = ActionKind::Keys;
    action.keys = std::move(keys);
    out_.push_back(action);
  }
  void Type(std::string_view text) {
    std::vector<int> keys;
    for (const char c : text) keys.push_back(static_cast<unsigned char>(c));
    Keys(std::move(keys));
  }
  void Key(std::string_view name) { Keys(KeyCodes(name).value_or(std::vector<int>{})); }

  // --- Chance ---
  // Made from the generator's numbers by hand: the generator is the same in every standard
  // library, the distributions of <random> are not.
  // A number from 0 to n - 1, all equally likely: the numbers of the last, partial round of n
  // are drawn again.
  int Below(std::size_t n) {
    constexpr std::uint64_t Max = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t count = n;
    const std::uint64_t partial = (Max % count + 1) % count;  // 2^64 mod n
    for (;;) {
      const std::uint64_t drawn = random_();
      if (drawn <= Max - partial) return static_cast<int>(drawn % count);
    }
  }
  int Below(int n) { return Below(static_cast<std::size_t>(n)); }
  // True with probability p: 53 random bits as a fraction of 1.
  bool Chance(double p) { return static_cast<double>(random_() >> 11) * 0x1.0p-53 < p; }

  static std::string Counts(const std::array<int, MenuItems + 1>& counts) {
    std::string text;
    for (int item = 1; item <= MenuItems; ++item) {
      text += ' ' + std::to_string(item) + ':' + std::to_string(counts[item]);
    }
    return text;
  }

  std::uint64_t seed_;
  std::mt19937_64 random_;
  std::vector<Action> out_;
  const MonkeyView* view_ = nullptr;
  Board board_;  // the board announced, when the screen is one

  ScreenKind lastScreen_ = ScreenKind::None;
  std::string prompt_;
  bool endCard_ = false;
  int digits_ = 0;
  int nameLength_ = 0;
  int item_ = 0;  // the number of the menu item under way, 0 on the menu
  bool itemFinished_ = false;
  Code secret_;
  bool secretChosen_ = false;

  std::array<int, MenuItems + 1> started_{};
  std::array<int, MenuItems + 1> finished_{};
  std::array<int, MenuItems + 1> found_{};
};

}  // namespace

std::unique_ptr<ActionSource> MakeMonkey(std::uint64_t seed) {
  return std::make_unique<Monkey>(seed);
}
