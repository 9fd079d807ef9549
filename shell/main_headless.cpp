// vorlen-kesh-headless: the game on the headless host, for tests.
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "shell/game.h"
#include "shell/monkey.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return RunHeadless(
      args, [](const std::vector<std::string>& programArgs) { RunGame(programArgs); }, MakeMonkey);
}
