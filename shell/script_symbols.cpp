// Symbolic script lines on the screens' places.
#include "shell/script_symbols.h"

#include <sstream>

#include "platform/host.h"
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

AnnouncedScreen ReadAnnouncedScreen(const std::string& announcement) {
  AnnouncedScreen shown;
  std::istringstream words(announcement);
  words >> shown.name >> shown.holes >> shown.colours;
  return shown;
}

std::optional<std::vector<Action>> ResolveSymbol(const Action& symbolic, const ScriptPlace& place,
                                                 std::string& error) {
  const AnnouncedScreen shown = ReadAnnouncedScreen(place.screen);
  Expansion out;
  auto on = [&](const char* screen, const char* line) {
    if (shown.name == screen) return true;
    error = std::string(line) + " needs the " + screen + " screen, not " +
            (shown.name.empty() ? std::string("none yet") : "the " + shown.name + " screen");
    return false;
  };
  const auto& args = symbolic.args;
  switch (symbolic.symbol) {
    case Symbol::Menu:
      if (!on("menu", "choose menu")) return std::nullopt;
      out.Click(MenuItemPlace(args[0]));
      break;
    case Symbol::Monitor:
      if (!on("monitor", "choose monitor")) return std::nullopt;
      out.Click(MonitorPlace(args[0] == 1));
      break;
    case Symbol::Size:
      if (!on("difficulty", "choose size")) return std::nullopt;
      out.Click(SizePlace(args[0], args[1]));
      break;
    case Symbol::Count: {
      if (!on("count", "count")) return std::nullopt;
      for (const char digit : std::to_string(args[0])) out.Click(CountDigitPlace(digit - '0'));
      out.Click(CountOkPlace());
      break;
    }
    case Symbol::Drag: {
      if (!on("board", "drag")) return std::nullopt;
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
      if (!on("board", "pin")) return std::nullopt;
      out.Click(PinSourcePlace(shown.colours, args[0] == 1));
      break;
    case Symbol::Title:
      if (!on("board", "title")) return std::nullopt;
      out.Click(TitlePlace(shown.holes));
      break;
  }
  return out.actions;
}
