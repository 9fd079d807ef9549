// vorlen-kesh-headless: the game on the headless host, for tests.
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/memory_reserve.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/runner.h"
#include "shell/game.h"
#include "shell/monkey.h"
#include "shell/script_player.h"
#include "shell/script_symbols.h"
#include "shell/script_vocabulary.h"

namespace {

// The program's input: the script's lines, in the game's terms too (the vocabulary's), then
// random play.
Result<std::unique_ptr<InputSource>> ScriptThenRandomPlay(Script script,
                                                          const RunnerOptions& options) {
  auto player = std::make_unique<ScriptPlayer>(std::move(script), ResolveSymbol);
  if (options.monkeySeed) {
    player->SetActionSource(MakeMonkey(*options.monkeySeed), options.monkeyEvents);
  }
  return std::unique_ptr<InputSource>(std::move(player));
}

}  // namespace

int main(int argc, char** argv) {
  // Before the program runs (the arguments' copies, the options, the script, the trace), nothing
  // is open that the exit chain would have to close.
  return GuardedMain("vorlen-kesh-headless", [&] {
    return RunHeadless(
        argc, argv, [](const std::vector<std::string>& programArgs) { RunGame(programArgs); },
        ScriptThenRandomPlay, TellWhere, &GameVocabulary());
  });
}
