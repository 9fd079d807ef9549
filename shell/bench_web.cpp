// vorlen-kesh-web-bench: strategy 2 timed on the page, as the comparison plays it (the board's
// search hooks poll the right button at every node of the search, through the browser host), to
// set beside the lab tool's times of the same size. Its figures go to the page's record
// (window.vorlenKesh.bench): "games G tries T ms M", M the mean milliseconds per game. The page's
// address gives the size and the count: ?holes=10&colours=10&games=100&seed=1; hooks=0 plays
// without the hooks, as the lab tool does.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/code.h"
#include "engine/strategy2.h"
#include "modes/strategy_board.h"
#include "platform/random.h"
#include "platform/web/page.h"
#include "platform/web/web_host.h"

namespace {

int Setting(const char* name, int otherwise) {
  const int value = EM_ASM_INT(
      {
        const found = new RegExp('[?&]' + UTF8ToString($0) + '=([0-9]+)').exec(location.search);
        return found ? Number(found[1]) : -1;
      },
      name);
  return value >= 0 ? value : otherwise;
}

}  // namespace

int main() {
  static WebHost host;
  SetHost(&host);
  const int holes = Setting("holes", 10);
  const int colours = Setting("colours", 10);
  const int games = Setting("games", 100);
  SeedRandom(static_cast<std::uint64_t>(Setting("seed", 1)));
  BoardSearchHooks boardHooks;
  StrategyHooks* hooks = Setting("hooks", 1) ? &boardHooks : nullptr;
  long tries = 0;
  const double start = emscripten_get_now();
  for (int game = 0; game < games; ++game) {
    const Code secret = MakeSecret(holes, colours, RandomBelow);
    tries += RunStrategy2(holes, colours, secret, RandomBelow, hooks);
  }
  const double ms = (emscripten_get_now() - start) / games;
  char line[96];
  std::snprintf(line, sizeof line, "games %d tries %.3f ms %.3f", games,
                static_cast<double>(tries) / games, ms);
  vk_page_announce("bench", line, static_cast<int>(std::string(line).size()));
  host.End(0);
}
