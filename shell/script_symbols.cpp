// The places of the screens for --where, and the lines in the game's terms there.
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
#include "shell/script_vocabulary.h"

namespace {

// "R hole K" or "R pin I", after "row", on a board of `holes` holes: the row and the hole.
struct RowPlace {
  int row = 0;
  bool pin = false;
  int hole = 0;
};

// Takes the words after "row" in one chain of extractions, so a missing word or a letter where a
// number belongs fails the whole form. The numbers are then checked in turn, the row first.
Result<RowPlace> ReadRowPlace(std::istringstream& words, int holes) {
  constexpr std::string_view Form = "row R hole K (R 0 to 12) or row R pin I (R 1 to 12)";
  RowPlace place;
  std::string what;
  std::string more;
  // The last extraction must fail: a word still there after the hole means that the line says more
  // than the form allows.
  if (!(words >> place.row >> what >> place.hole) || (what != "hole" && what != "pin") ||
      (words >> more)) {
    return Failure(std::string("a place on the board is ") + std::string(Form));
  }
  place.pin = what == "pin";
  // Row 0 has holes but no pins: "row 0 hole 1" passes here and "row 0 pin 1" is refused.
  if (place.row < (place.pin ? 1 : 0) || place.row > GuessRows) {
    return Failure(std::string("a place on the board is ") + std::string(Form));
  }
  // Pins are numbered up to the same limit as holes, so one check serves both.
  if (place.hole < 1 || place.hole > holes) {
    return Failure("the board has " + std::to_string(holes) + " holes, not " +
                   std::to_string(place.hole));
  }
  return place;
}

ScreenRect RectOf(ScreenArea area) {
  return {area.left, area.top, area.right, area.bottom};
}

// The edges are inclusive: equal corners make a rectangle of one pixel, not an empty one.
ScreenRect RectOf(ScreenPoint point) {
  return {point.x, point.y, point.x, point.y};
}

}  // namespace

// The first word picks the branch. A known word with the wrong tail, such as "prompt 3", falls
// through to the last failure, which lists the forms.
Result<ScreenRect> ResolvePlace(const ShownScreen& shown, const std::string& place) {
  std::istringstream words(place);
  std::string first;
  words >> first;
  std::string rest;
  // Blanks are skipped first, so "prompt" with blanks after it still leaves `rest` empty.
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
    // The hole is checked against this board's own size before the place functions are asked for
    // it.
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
  // These are the words that ResolvePlace knows. A new place must be added here too, or its line
  // goes to the script reader instead.
  if (first == "row" || first == "prompt" || first == "number" || first == "pixel") {
    const Result<ScreenRect> place = ResolvePlace(screen, line);
    if (!place) return Failure(place.Why());
    answer.place = *place;
    return answer;
  }
  const Result<Script, ScriptError> read = ReadScript(line, &GameVocabulary());
  if (!read) return Failure(read.Why().message);
  // A plain pointer action, or any count of actions but one, is refused, since ResolveSymbol can
  // expand a symbolic line alone.
  if (read->actions.size() != 1 || read->actions[0].kind != ActionKind::Symbol) {
    return Failure("needs one line in the game's terms or a place, not " + QuotedExcerpt(line));
  }
  std::string error;
  // The -1 says that no row is being entered, so "drag colour 3 to hole 2" fails here, while the
  // same line with "row 4" has its place.
  const std::optional<std::vector<Action>> actions =
      ResolveSymbol(read->actions[0], ScriptPlace{screen, -1}, error);
  if (!actions) return Failure(error);
  answer.actions = *actions;
  return answer;
}
