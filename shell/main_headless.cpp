// vorlen-kesh-headless: the game on the headless host, for tests.
#include <string>
#include <vector>

#include "platform/desktop/memory_reserve.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/runner.h"
#include "shell/game.h"
#include "shell/monkey.h"
#include "shell/script_symbols.h"

int main(int argc, char** argv) {
  // Before the program runs (the arguments' copies, the options, the script, the trace), nothing
  // is open that the exit chain would have to close.
  return GuardedMain("vorlen-kesh-headless", [&] {
    return RunHeadless(
        argc, argv, [](const std::vector<std::string>& programArgs) { RunGame(programArgs); },
        MakeMonkey, ResolveSymbol, TellWhere);
  });
}
