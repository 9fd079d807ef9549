// The script player: a script's actions, then random play's, at the script's pace.
#include "shell/script_player.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "platform/cursor_overlay.h"
#include "platform/desktop/png.h"
#include "platform/graphics.h"
#include "platform/quoted.h"
#include "platform/runtime.h"

namespace {

constexpr std::size_t MaxRecentTexts = 4096;
constexpr std::size_t MaxSourceTexts = 256;

// The trace line of an action of random play, so that a run can be followed.
std::string ActionLine(const Action& action) {
  const auto button = [](int buttons) { return buttons == RightButton ? "right" : "left"; };
  switch (action.kind) {
    case ActionKind::Move:
      return "move " + std::to_string(action.x) + ' ' + std::to_string(action.y);
    case ActionKind::Press:
      return std::string("press ") + button(action.buttons);
    case ActionKind::Release:
      return std::string("release ") + button(action.buttons);
    case ActionKind::Keys: {
      std::string keys = "keys";
      for (const int key : action.keys) keys += ' ' + std::to_string(key);
      return keys;
    }
    default:
      return "other";
  }
}

}  // namespace

ScriptPlayer::ScriptPlayer(Script script, SymbolResolver resolver)
    : script_(std::move(script)), resolver_(std::move(resolver)) {
  ArmNext(0);
}

void ScriptPlayer::SetActionSource(std::unique_ptr<ActionSource> source, std::int64_t events) {
  source_ = std::move(source);
  scriptActions_ = script_.actions.size();
  eventsLeft_ = source_ ? events : 0;
}

void ScriptPlayer::TextDrawn(std::string_view text) {
  if (source_) {
    if (sourceTexts_.size() >= MaxSourceTexts) sourceTexts_.erase(sourceTexts_.begin());
    sourceTexts_.emplace_back(text);
  }
  // Kept for the next await; a program that draws without end between two awaits keeps only its
  // latest texts.
  if (recentTexts_.size() >= MaxRecentTexts) recentTexts_.erase(recentTexts_.begin());
  recentTexts_.emplace_back(text);
}

void ScriptPlayer::Finished(int code) {
  if (source_) source_->Finished(code, sourceActions_);
}

// Readies the action now next: a wait starts counting from here.
void ScriptPlayer::ArmNext(std::int64_t now) {
  waiting_ = false;
  armedAt_ = now;
  if (next_ < script_.actions.size() && script_.actions[next_].kind == ActionKind::Wait) {
    waiting_ = true;
    waitUntil_ = now + script_.actions[next_].ms * 1000;
  }
}

// Once the script is over, the source's next actions; false when there are none.
bool ScriptPlayer::TakeFromSource(HeadlessHost& machine) {
  if (!source_ || eventsLeft_ <= 0) return false;
  const MonkeyView view{machine.Pointer(),    machine.Confinement(), machine.Cursor(),
                        machine.ReadingKey(), sourceTexts_,          machine.Screen()};
  std::vector<Action> actions = source_->Next(view);
  sourceTexts_.clear();
  if (actions.empty()) {
    eventsLeft_ = 0;
    return false;
  }
  if (static_cast<std::int64_t>(actions.size()) > eventsLeft_) {
    actions.resize(static_cast<std::size_t>(eventsLeft_));
  }
  eventsLeft_ -= static_cast<std::int64_t>(actions.size());
  sourceActions_ += static_cast<std::int64_t>(actions.size());
  for (Action& action : actions) script_.actions.push_back(std::move(action));
  ArmNext(machine.ElapsedMicroseconds());
  return true;
}

void ScriptPlayer::AtRead(HeadlessHost& machine) {
  const std::int64_t now = machine.ElapsedMicroseconds();
  // The count matters only up to the reads between two actions: it stops there, so that no wait
  // however long makes it wrap.
  const int readsBefore = readsSinceAction_;
  if (readsSinceAction_ <= ReadsBetweenActions) ++readsSinceAction_;
  // Random play chooses when its first action could land, so that it sees the screen the
  // program now waits on.
  while (next_ < script_.actions.size() ||
         (readsSinceAction_ > 0 && readsBefore >= ReadsBetweenActions && TakeFromSource(machine))) {
    const Action& action = script_.actions[next_];
    if (action.kind == ActionKind::Wait) {
      if (waiting_ && now < waitUntil_) return;
      ++next_;
      ArmNext(now);
      continue;
    }
    if (action.kind == ActionKind::Await) {
      // Most reads come with no new text (the search polls the button at every node).
      if (recentTexts_.empty()) {
        if (now - armedAt_ <= AwaitLimitMicroseconds) return;
      }
      const auto met = std::find_if(
          recentTexts_.begin(), recentTexts_.end(),
          [&](const std::string& text) { return text.find(action.text) != std::string::npos; });
      if (met == recentTexts_.end()) {
        // Each read looks at every text drawn since the last: these can no longer meet it.
        recentTexts_.clear();
        if (now - armedAt_ > AwaitLimitMicroseconds) {
          std::cerr << "script line " << action.line << ": no text with "
                    << QuotedExcerpt(action.text) << " was drawn within "
                    << AwaitLimitMicroseconds / 1000000 << " s\n";
          Halt(ExitScriptRunOut);
        }
        return;
      }
      recentTexts_.erase(recentTexts_.begin(), met + 1);
      readsSinceAction_ = 0;
      ++next_;
      ArmNext(now);
      // The action after an await needs its own reads, unless it is to come at once.
      continue;
    }
    // An await met at this very read leaves the count at 0: the action comes at a later read.
    const int needed = action.atOnce ? 0 : ReadsBetweenActions;
    if (readsSinceAction_ == 0 || readsBefore < needed) return;
    // A line in the game's terms becomes its pointer actions when it is due, with the screen
    // shown then; the first of them takes effect now.
    if (action.kind == ActionKind::Symbol) ExpandSymbol(machine);
    const Action due = script_.actions[next_];
    readsSinceAction_ = 0;
    ++next_;
    ArmNext(now);
    Apply(machine, due);
    return;
  }
  const bool sourceLeft = source_ != nullptr && eventsLeft_ > 0;
  if (readsSinceAction_ >= ReadsBetweenActions && !sourceLeft) Halt(ExitScriptRunOut);
}

// While an await waits for a text none of those drawn since has met, and its limit is still
// ahead: its reads only count until a text comes. (Waits and the reads between two actions are
// left to the reads themselves.)
std::int64_t ScriptPlayer::QuietReads(const HeadlessHost& machine) const {
  if (next_ >= script_.actions.size() || script_.actions[next_].kind != ActionKind::Await ||
      !recentTexts_.empty()) {
    return 0;
  }
  // The reads at now + k steps that are within the limit.
  const std::int64_t ahead = armedAt_ + AwaitLimitMicroseconds - machine.ElapsedMicroseconds();
  return std::max<std::int64_t>(0, ahead / WorkingReadMicroseconds);
}

void ScriptPlayer::CountQuietReads(std::int64_t reads) {
  // As AtRead counts: up to one past the reads between two actions.
  readsSinceAction_ =
      static_cast<int>(std::min<std::int64_t>(readsSinceAction_ + reads, ReadsBetweenActions + 1));
}

void ScriptPlayer::ExpandSymbol(const HeadlessHost& machine) {
  const Action symbolic = script_.actions[next_];
  std::string error = "a line in the game's terms needs the game's screens";
  std::optional<std::vector<Action>> actions;
  if (resolver_) {
    actions = resolver_(symbolic, ScriptPlace{machine.Screen(), machine.EntryRow()}, error);
  }
  if (!actions) {
    std::cerr << "script line " << symbolic.line << ": " << error << '\n';
    Halt(ExitUsage);
  }
  for (Action& action : *actions) action.line = symbolic.line;
  // Random play's actions are counted after the script's, which has grown.
  if (next_ < scriptActions_) scriptActions_ = scriptActions_ - 1 + actions->size();
  if (!actions->empty()) actions->front().atOnce = symbolic.atOnce;
  const auto at = script_.actions.begin() + static_cast<std::ptrdiff_t>(next_);
  script_.actions.insert(script_.actions.erase(at), actions->begin(), actions->end());
}

void ScriptPlayer::Apply(HeadlessHost& machine, const Action& action) {
  if (source_ && next_ > scriptActions_) machine.Trace("monkey " + ActionLine(action));
  switch (action.kind) {
    case ActionKind::Move:
      machine.PutPointer(action.x, action.y);
      break;
    case ActionKind::Press:
      machine.PressButtons(action.buttons);
      break;
    case ActionKind::Release:
      machine.ReleaseButtons(action.buttons);
      break;
    case ActionKind::Keys:
      machine.TypeKeys(action.keys);
      break;
    case ActionKind::Shot: {
      const PointerState& pointer = machine.Pointer();
      if (!WritePng(action.text,
                    RenderScreenWithCursor(TheScreen(), machine.Cursor(), pointer.x, pointer.y))) {
        std::cerr << "script line " << action.line << ": cannot write "
                  << QuotedExcerpt(action.text) << '\n';
        Halt(ExitUsage);
      }
      break;
    }
    case ActionKind::Pixel: {
      const int found = TheScreen().At(action.x, action.y);
      if (found != action.colour) {
        std::cerr << "script line " << action.line << ": pixel " << action.x << ' ' << action.y
                  << " is " << found << ", not " << action.colour << '\n';
        Halt(ExitPixelMismatch);
      }
      break;
    }
    case ActionKind::Wait:
    case ActionKind::Await:
    case ActionKind::Symbol:  // made into pointer actions before it comes to this
      break;
  }
}
