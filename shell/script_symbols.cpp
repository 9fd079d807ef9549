// Symbolic script lines on the screens' places.
#include "shell/script_symbols.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string_view>

#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/quoted.h"
#include "screens/board.h"
#include "screens/places.h"

namespace {

struct Expansion {
  std::vector<Action> actions;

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
  void Click(ScreenPoint point) {
    Move(point);
    Button(ActionKind::Press);
    Button(ActionKind::Release);
  }
};

}  // namespace

std::optional<std::vector<Action>> ResolveSymbol(const Action& symbolic, const ScriptPlace& place,
                                                 std::string& error) {
  const ShownScreen& shown = place.screen;
  Expansion out;
  auto on = [&](ScreenKind screen, const char* line) {
    if (shown.kind == screen) return true;
    error =
        std::string(line) + " needs the " + std::string(ScreenWord(screen)) + " screen, not " +
        (shown.kind == ScreenKind::None ? std::string("none yet")
                                        : "the " + std::string(ScreenWord(shown.kind)) + " screen");
    return false;
  };
  const auto& args = symbolic.args;
  switch (symbolic.symbol) {
    case Symbol::Menu:
      if (!on(ScreenKind::Menu, "choose menu")) return std::nullopt;
      out.Click(MenuItemPlace(static_cast<MenuItem>(args[0])));
      break;
    case Symbol::Monitor:
      if (!on(ScreenKind::Monitor, "choose monitor")) return std::nullopt;
      out.Click(MonitorPlace(args[0] == 1));
      break;
    case Symbol::Size:
      if (!on(ScreenKind::Difficulty, "choose size")) return std::nullopt;
      out.Click(SizePlace(args[0], args[1]));
      break;
    case Symbol::Count: {
      if (!on(ScreenKind::Count, "count")) return std::nullopt;
      for (const char digit : std::to_string(args[0])) out.Click(CountDigitPlace(digit - '0'));
      out.Click(CountOkPlace());
      break;
    }
    case Symbol::Drag: {
      if (!on(ScreenKind::Board, "drag")) return std::nullopt;
      const int colour = args[0];
      const int hole = args[1];
      const int row = args[2] >= 0 ? args[2] : place.entryRow;
      if (colour > shown.colours || hole > shown.holes) {
        error = "drag: the board has " + std::to_string(shown.holes) + " holes and " +
                std::to_string(shown.colours) + " colours";
        return std::nullopt;
      }
      if (row < 0) {
        error = "drag: no row is being entered yet; name it with row R";
        return std::nullopt;
      }
      const ScreenPoint from = PalettePegPlace(colour);
      const ScreenPoint to = HolePlace(shown.holes, hole, row);
      out.Move(from);
      out.Button(ActionKind::Press);
      out.Move({static_cast<std::int16_t>((from.x + to.x) / 2),
                static_cast<std::int16_t>((from.y + to.y) / 2)});
      out.Move(to);
      out.Button(ActionKind::Release);
      break;
    }
    case Symbol::Pin:
      if (!on(ScreenKind::Board, "pin")) return std::nullopt;
      out.Click(PinSourcePlace(shown.colours, args[0] == 1));
      break;
    case Symbol::Title:
      if (!on(ScreenKind::Board, "title")) return std::nullopt;
      out.Click(TitlePlace(shown.holes));
      break;
  }
  return out.actions;
}

namespace {

// "R hole K" or "R pin I", after "row", on a board of `holes` holes: the row and the hole.
struct RowPlace {
  int row = 0;
  bool pin = false;
  int hole = 0;
};

Result<RowPlace> ReadRowPlace(std::istringstream& words, int holes) {
  constexpr std::string_view Form = "row R hole K (R 0 to 12) or row R pin I (R 1 to 12)";
  RowPlace place;
  std::string what;
  std::string more;
  if (!(words >> place.row >> what >> place.hole) || (what != "hole" && what != "pin") ||
      (words >> more)) {
    return Failure(std::string("a place on the board is ") + std::string(Form));
  }
  place.pin = what == "pin";
  if (place.row < (place.pin ? 1 : 0) || place.row > GuessRows) {
    return Failure(std::string("a place on the board is ") + std::string(Form));
  }
  if (place.hole < 1 || place.hole > holes) {
    return Failure("the board has " + std::to_string(holes) + " holes, not " +
                   std::to_string(place.hole));
  }
  return place;
}

ScreenRect RectOf(ScreenArea area) {
  return {area.left, area.top, area.right, area.bottom};
}

ScreenRect RectOf(ScreenPoint point) {
  return {point.x, point.y, point.x, point.y};
}

}  // namespace

Result<ScreenRect> ResolvePlace(const ShownScreen& shown, const std::string& place) {
  std::istringstream words(place);
  std::string first;
  words >> first;
  std::string rest;
  std::getline(words >> std::ws, rest);
  const auto needs = [&](std::string_view what) -> Failure<std::string> {
    return Failure(std::string(what) + " is a place of " +
                   (what == "number" ? "the count and comparison screens" : "the board screen") +
                   ", not of the " + std::string(ScreenWord(shown.kind)) + " screen");
  };
  if (first == "prompt" && rest.empty()) return RectOf(PromptArea());
  if (first == "pixel") {
    std::istringstream after(rest);
    int x = -1;
    int y = -1;
    std::string more;
    if (!(after >> x >> y) || (after >> more) || x < 0 || x >= ScreenWidth || y < 0 ||
        y >= ScreenHeight) {
      return Failure(std::string("pixel needs X 0..639 and Y 0..479"));
    }
    return ScreenRect{x, y, x, y};
  }
  if (first == "number" && rest.empty()) {
    if (shown.kind == ScreenKind::Count) return RectOf(CountNumberArea());
    if (shown.kind == ScreenKind::Comparison) return RectOf(GameNumberArea());
    return needs("number");
  }
  if (first == "row") {
    if (shown.kind != ScreenKind::Board) return needs("row");
    std::istringstream after(rest);
    const Result<RowPlace> row = ReadRowPlace(after, shown.holes);
    if (!row) return Failure(row.Why());
    return RectOf(row->pin ? PinShownPlace(shown.holes, row->hole, row->row)
                           : PegShownPlace(shown.holes, row->hole, row->row));
  }
  return Failure("no place is called " + QuotedExcerpt(place) +
                 ": row R hole K, row R pin I, prompt, number, pixel X Y");
}

Result<WhereAnswer> TellWhere(const std::string& screenName, const std::string& line) {
  // A screen that is named is one that the game announces, at a size that it plays.
  const Result<ShownScreen> named = ReadScreenName(screenName);
  if (!named) return Failure(named.Why());
  const ShownScreen& screen = *named;
  std::istringstream words(line);
  std::string first;
  words >> first;
  WhereAnswer answer;
  if (first == "row" || first == "prompt" || first == "number" || first == "pixel") {
    const Result<ScreenRect> place = ResolvePlace(screen, line);
    if (!place) return Failure(place.Why());
    answer.place = *place;
    return answer;
  }
  const Result<Script, ScriptError> read = ReadScript(line);
  if (!read) return Failure(read.Why().message);
  if (read->actions.size() != 1 || read->actions[0].kind != ActionKind::Symbol) {
    return Failure("needs one line in the game's terms or a place, not " + QuotedExcerpt(line));
  }
  std::string error;
  const std::optional<std::vector<Action>> actions =
      ResolveSymbol(read->actions[0], ScriptPlace{screen, -1}, error);
  if (!actions) return Failure(error);
  answer.actions = *actions;
  return answer;
}
