// vorlen-kesh-headless: the game on the headless host, for tests.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/desktop/memory_reserve.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/runner.h"
#include "platform/runtime.h"
#include "shell/game.h"
#include "shell/monkey.h"

int main(int argc, char** argv) {
  if (!HoldMemoryReserve()) {
    std::fputs("vorlen-kesh-headless: out of memory\n", stderr);
    return OutOfMemoryExit;
  }
  return RunHeadless(
      argc, argv, [](const std::vector<std::string>& programArgs) { RunGame(programArgs); },
      MakeMonkey);
}
