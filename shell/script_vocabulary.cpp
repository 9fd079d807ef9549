// The table of the script's lines in the game's terms, and the reader and resolver that go by it.
#include "shell/script_vocabulary.h"

#include <array>
#include <cstdint>

#include "platform/host.h"
#include "platform/quoted.h"
#include "screens/menu.h"
#include "screens/places.h"

namespace {

// What is wrong with a word of a line: `wanted`, and the word given when there is one.
Failure<std::string> Wanted(std::string_view wanted, std::string_view given) {
  // An empty `given` means that the line ended too early; there is then no word to quote, and the
  // message stops after what was wanted.
  std::string message(wanted);
  if (!given.empty()) message += ", not " + QuotedExcerpt(given);
  return Failure(message);
}

// The pointer's actions of a line, made one after the other.
struct Expansion {
  std::vector<Action> actions;

  // Appends and never replaces, so the calls made on an Expansion are the order in which the
  // pointer acts.
  void Move(ScreenPoint point) {
    Action action;
    action.kind = ActionKind::Move;
    action.x = point.x;
    action.y = point.y;
    actions.push_back(action);
  }
  void Button(ActionKind kind) {
    Action action;
    action.kind = kind;
    action.buttons = LeftButton;
    actions.push_back(action);
  }
  // The move comes first because the press and the release carry no point of their own: they
  // happen where the pointer already is.
  void Click(ScreenPoint point) {
    Move(point);
    Button(ActionKind::Press);
    Button(ActionKind::Release);
  }
};

// The actions of a click at `point`.
Result<std::vector<Action>> ClickAt(ScreenPoint point) {
  Expansion out;
  out.Click(point);
  return out.actions;
}

// A row's index is what Read stores in an action's `symbol` and what LineOf looks up, so the two
// must see the same order. The array's size is written out: a new row needs it raised, and a size
// too large would leave rows with null functions. Rows that share a command must all have a word,
// because Read looks at the first of them to decide whether a word follows.
const std::array<ScriptLine, 7> Lines = {{
    // choose menu N: the menu's item N.
    {.command = "choose",
     .word = "menu",
     .read = [](LineRest& rest) -> Result<SymbolArgs> {
       // A word that is no number in range is still taken off the line, which is why Last() can
       // name it in the message.
       const auto item = rest.Number(1, 7);
       if (!item) return Wanted("choose menu needs an item from 1 to 7", rest.Last());
       return SymbolArgs{*item, 0, 0};
     },
     .inRange = [](const SymbolArgs& a) { return a[0] >= 1 && a[0] <= 7; },
     .write = [](const SymbolArgs& a) { return "choose menu " + std::to_string(a[0]); },
     .screen = ScreenKind::Menu,
     .expand =
         [](const SymbolArgs& a, const ScriptPlace&) {
           // The cast relies on the item being from 1 to 7, as `read` leaves it; ResolveSymbol
           // does not call inRange before it expands.
           return ClickAt(MenuItemPlace(static_cast<MenuItem>(a[0])));
         }},
    // choose monitor colour|mono: 1 for colour.
    {.command = "choose",
     .word = "monitor",
     .read = [](LineRest& rest) -> Result<SymbolArgs> {
       const std::string_view type = rest.Word();
       if (type != "colour" && type != "mono") {
         return Wanted("choose monitor needs colour or mono", type);
       }
       return SymbolArgs{type == "colour" ? 1 : 0, 0, 0};
     },
     .inRange = [](const SymbolArgs& a) { return a[0] == 0 || a[0] == 1; },
     .write = [](const SymbolArgs& a) -> std::string {
       return a[0] == 1 ? "choose monitor colour" : "choose monitor mono";
     },
     .screen = ScreenKind::Monitor,
     .expand = [](const SymbolArgs& a,
                  const ScriptPlace&) { return ClickAt(MonitorPlace(a[0] == 1)); }},
    // choose size H C: the difficulty screen's box of H holes and C colours.
    {.command = "choose",
     .word = "size",
     .read = [](LineRest& rest) -> Result<SymbolArgs> {
       constexpr std::string_view Needs = "choose size needs holes and colours from 1 to 10";
       const auto holes = rest.Number(1, 10);
       if (!holes) return Wanted(Needs, rest.Last());
       // Read after the holes, so Last() names the number at fault: "choose size 4 11" complains
       // of 11.
       const auto colours = rest.Number(1, 10);
       if (!colours) return Wanted(Needs, rest.Last());
       return SymbolArgs{*holes, *colours, 0};
     },
     .inRange =
         [](const SymbolArgs& a) { return a[0] >= 1 && a[0] <= 10 && a[1] >= 1 && a[1] <= 10; },
     .write =
         [](const SymbolArgs& a) {
           return "choose size " + std::to_string(a[0]) + " " + std::to_string(a[1]);
         },
     .screen = ScreenKind::Difficulty,
     .expand = [](const SymbolArgs& a,
                  const ScriptPlace&) { return ClickAt(SizePlace(a[0], a[1])); }},
    // count N: the digits of N on the count pad, then OK.
    {.command = "count",
     .word = "",
     .read = [](LineRest& rest) -> Result<SymbolArgs> {
       const auto games = rest.Number(0, 32767);
       if (!games) return Wanted("count needs a number of games from 0 to 32767", rest.Last());
       return SymbolArgs{*games, 0, 0};
     },
     .inRange = [](const SymbolArgs& a) { return a[0] >= 0 && a[0] <= 32767; },
     .write = [](const SymbolArgs& a) { return "count " + std::to_string(a[0]); },
     .screen = ScreenKind::Count,
     .expand = [](const SymbolArgs& a, const ScriptPlace&) -> Result<std::vector<Action>> {
       Expansion out;
       // The digits are clicked from the left, as they would be typed: "count 120" clicks 1, 2, 0
       // and then OK, twelve actions in all. "count 0" still clicks one digit before OK.
       for (const char digit : std::to_string(a[0])) out.Click(CountDigitPlace(digit - '0'));
       out.Click(CountOkPlace());
       return out.actions;
     }},
    // drag colour K to hole H [row R]: K, H and R, -1 for the row being entered when it is due.
    {.command = "drag",
     .word = "",
     .read = [](LineRest& rest) -> Result<SymbolArgs> {
       // All five words are taken before any is checked. Past the end of the line Word() gives an
       // empty word and Number() nothing, so a short line such as "drag colour 3" fails the one
       // check below.
       const std::string_view colourWord = rest.Word();
       const auto colour = rest.Number(1, 10);
       const std::string_view to = rest.Word();
       const std::string_view holeWord = rest.Word();
       const auto hole = rest.Number(1, 10);
       if (colourWord != "colour" || !colour || to != "to" || holeWord != "hole" || !hole) {
         return Failure("drag needs colour K to hole H, and may add row R (0 to 12)");
       }
       // -1 cannot be written in a script, since the row's reader starts at 0, so it is free to
       // mean that no row was named.
       int row = -1;
       if (!rest.Text().empty()) {
         // Kept before Word() takes the next word off, so that the message quotes the whole tail
         // and not just what follows its first word.
         const std::string_view afterHole = rest.Text();
         if (rest.Word() != "row") {
           return Wanted("drag colour " + std::to_string(*colour) + " to hole " +
                             std::to_string(*hole) + " may add only row R (0 to 12)",
                         afterHole);
         }
         const auto given = rest.Number(0, 12);
         if (!given) return Wanted("drag: row needs a number from 0 to 12", rest.Last());
         row = *given;
       }
       return SymbolArgs{*colour, *hole, row};
     },
     .inRange =
         [](const SymbolArgs& a) {
           return a[0] >= 1 && a[0] <= 10 && a[1] >= 1 && a[1] <= 10 && a[2] >= -1 && a[2] <= 12;
         },
     .write =
         [](const SymbolArgs& a) {
           // The row is left out when it is -1, so a line read without a row is written without
           // one and reads back as the same numbers.
           return "drag colour " + std::to_string(a[0]) + " to hole " + std::to_string(a[1]) +
                  (a[2] >= 0 ? " row " + std::to_string(a[2]) : "");
         },
     .screen = ScreenKind::Board,
     .expand = [](const SymbolArgs& a, const ScriptPlace& place) -> Result<std::vector<Action>> {
       const ShownScreen& shown = place.screen;
       const int colour = a[0];
       const int hole = a[1];
       // A row named in the line wins over the one being entered; the latter is looked up at
       // expansion, not when the script is read.
       const int row = a[2] >= 0 ? a[2] : place.entryRow;
       // The reader allows up to 10 of each because it knows no board. The real size is known
       // here, and must be checked before the places of the peg and the hole are worked out.
       if (colour > shown.colours || hole > shown.holes) {
         return Failure("drag: the board has " + std::to_string(shown.holes) + " holes and " +
                        std::to_string(shown.colours) + " colours");
       }
       // Still negative when the line names no row and the script's place has none either.
       if (row < 0) return Failure("drag: no row is being entered yet; name it with row R");
       const ScreenPoint from = PalettePegPlace(colour);
       const ScreenPoint to = HolePlace(shown.holes, hole, row);
       Expansion out;
       // The press must come while the pointer is on the palette's peg and the release once it is
       // on the hole; between them the button stays down.
       out.Move(from);
       out.Button(ActionKind::Press);
       // The sums are ints, and braces do not narrow an int without the casts. From (100, 200) to
       // (301, 100) the halfway point is (200, 150), the half pixel being dropped.
       out.Move({static_cast<std::int16_t>((from.x + to.x) / 2),
                 static_cast<std::int16_t>((from.y + to.y) / 2)});
       out.Move(to);
       out.Button(ActionKind::Release);
       return out.actions;
     }},
    // pin black|white: 1 for black.
    {.command = "pin",
     .word = "",
     .read = [](LineRest& rest) -> Result<SymbolArgs> {
       const std::string_view colour = rest.Word();
       if (colour != "black" && colour != "white")
         return Wanted("pin needs black or white", colour);
       return SymbolArgs{colour == "black" ? 1 : 0, 0, 0};
     },
     .inRange = [](const SymbolArgs& a) { return a[0] == 0 || a[0] == 1; },
     .write = [](const SymbolArgs& a) -> std::string {
       return a[0] == 1 ? "pin black" : "pin white";
     },
     .screen = ScreenKind::Board,
     .expand =
         [](const SymbolArgs& a, const ScriptPlace& place) {
           // The source of the pins is found from the number of colours on this board, so the
           // click cannot be fixed when the line is read.
           return ClickAt(PinSourcePlace(place.screen.colours, a[0] == 1));
         }},
    // title: the board's title button.
    {.command = "title",
     .word = "",
     .read = [](LineRest&) -> Result<SymbolArgs> { return SymbolArgs{}; },
     .inRange = [](const SymbolArgs&) { return true; },
     .write = [](const SymbolArgs&) -> std::string { return "title"; },
     .screen = ScreenKind::Board,
     .expand = [](const SymbolArgs&,
                  const ScriptPlace& place) { return ClickAt(TitlePlace(place.screen.holes)); }},
}};

// The line's words as the messages name it ("choose menu", "count").
std::string LineName(const ScriptLine& line) {
  std::string name(line.command);
  if (!line.word.empty()) name += " " + std::string(line.word);
  return name;
}

class TableVocabulary final : public ScriptVocabulary {
 public:
  // Looks at the first word alone: "choose" is known whatever follows it, and a wrong second word
  // is left for Read to report.
  bool Knows(std::string_view command) const override {
    for (const ScriptLine& line : Lines) {
      if (line.command == command) return true;
    }
    return false;
  }

  // Finds the first row of the command, moves on to the row of the second word where the command
  // has several, lets that row read its numbers, and refuses anything left over.
  Result<Done> Read(std::string_view command, std::string_view rest,
                    Action& action) const override {
    LineRest words(rest);
    std::size_t row = 0;
    while (row < Lines.size() && Lines[row].command != command) ++row;
    if (row == Lines.size()) return Failure("unknown action: " + QuotedExcerpt(command));
    if (!Lines[row].word.empty()) {
      // The command's lines are told apart by the word after it.
      const std::string_view word = words.Word();
      std::string choices;
      // One past the last row stands for "not found", here as in the search above.
      std::size_t found = Lines.size();
      for (std::size_t i = 0; i < Lines.size(); ++i) {
        if (Lines[i].command != command) continue;
        if (Lines[i].word == word) found = i;
        // Gathered from the table, so a new row shows up in the message by itself: for "choose"
        // the list is "menu, monitor, size", shown as "menu, monitor or size".
        choices += std::string(choices.empty() ? "" : ", ") + std::string(Lines[i].word);
      }
      if (found == Lines.size()) {
        // The last two choices are joined with "or".
        const std::size_t comma = choices.rfind(", ");
        if (comma != std::string::npos) choices.replace(comma, 2, " or ");
        return Wanted(std::string(command) + " needs " + choices, word);
      }
      row = found;
    }
    const ScriptLine& line = Lines[row];
    const Result<SymbolArgs> args = line.read(words);
    if (!args) return Failure(args.Why());
    // The line is written back from the numbers just read, so "choose menu 2 now" is answered with
    // "choose menu 2 takes nothing after it".
    if (!words.Text().empty()) {
      return Failure(line.write(*args) + " takes nothing after it, not " +
                     QuotedExcerpt(words.Text()));
    }
    // Set after every check has passed, so a line that is refused leaves the action as it came.
    // `kind` is not set here, though LineOf asks for Symbol.
    action.symbol = static_cast<int>(row);
    action.args = *args;
    return Done{};
  }
};

}  // namespace

// The word is a view and not a copy, so the line's text must outlive both this object and what
// Last() returns.
std::string_view LineRest::Word() {
  last_ = TakeScriptWord(text_);
  return last_;
}

// Goes through Word(), so the word is gone and is the new Last() even when nothing is returned.
std::optional<int> LineRest::Number(int low, int high) {
  const auto value = ScriptNumber(Word(), low, high);
  if (!value) return std::nullopt;
  return static_cast<int>(*value);
}

// The span refers to the table itself, which lives as long as the program.
std::span<const ScriptLine> ScriptLines() {
  return Lines;
}

// The kind is checked first because `symbol` means a row for symbolic actions alone, and the sign
// before the cast to an unsigned index.
const ScriptLine* LineOf(const Action& symbolic) {
  if (symbolic.kind != ActionKind::Symbol || symbolic.symbol < 0 ||
      static_cast<std::size_t>(symbolic.symbol) >= Lines.size()) {
    return nullptr;
  }
  return &Lines[static_cast<std::size_t>(symbolic.symbol)];
}

// Made at the first call and kept until the program ends, so the reference may be held; it has no
// state of its own.
const ScriptVocabulary& GameVocabulary() {
  static const TableVocabulary vocabulary;
  return vocabulary;
}

std::optional<std::vector<Action>> ResolveSymbol(const Action& symbolic, const ScriptPlace& place,
                                                 std::string& error) {
  const ScriptLine* line = LineOf(symbolic);
  if (line == nullptr) {
    error = "a line in the game's terms that the game has not";
    return std::nullopt;
  }
  const ShownScreen& shown = place.screen;
  // Checked before expanding, because the rows take their screen for granted: the board's rows use
  // its holes and colours without asking what is shown.
  if (shown.kind != line->screen) {
    error =
        LineName(*line) + " needs the " + std::string(ScreenWord(line->screen)) + " screen, not " +
        (shown.kind == ScreenKind::None ? std::string("none yet")
                                        : "the " + std::string(ScreenWord(shown.kind)) + " screen");
    return std::nullopt;
  }
  Result<std::vector<Action>> actions = line->expand(symbolic.args, place);
  if (!actions) {
    error = actions.Why();
    return std::nullopt;
  }
  return *std::move(actions);
}
