// vorlen-kesh-web-bench: a strategy timed on the page, as the comparison plays it, to set beside
// the lab tool's times of the same games. Strategy 2 plays with the board's search hooks (the
// right button polled at every node of the search, through the browser host) unless hooks=0;
// strategy 1 never looks at the mouse, and filters along the fastest path unless filter=0 (the
// portable one). The page's address gives the settings; the defaults are
// ?strategy=2&holes=10&colours=10&games=100&seed=1&hooks=1&filter=1. The games are those of
// "vorlen-kesh-lab compare --strategies S --seed N": each a secret, then strategy 1's first guess
// or strategy 2's colour order, drawn in turn. The figures go to the page's record
// (window.vorlenKesh.bench), with the settings as they were read:
// "strategy S holes H colours C games G seed N hooks K filter F tries T ms M", T the mean tries
// and M the mean milliseconds per game.
#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/code.h"
#include "engine/strategy1.h"
#include "engine/strategy2.h"
#include "modes/strategy_board.h"
#include "platform/random.h"
#include "platform/web/page.h"
#include "platform/web/web_host.h"

namespace {

// The number the address gives for `name` (digits only), or `otherwise`.
int Setting(const char* name, int otherwise) {
  const int value = EM_ASM_INT(
      {
        const text = new URLSearchParams(location.search).get(UTF8ToString($0));
        if (text == null || text.length == 0 || text.length > 9) return -1;
        for (const c of text) {
          if (c < '0' || c > '9') return -1;
        }
        return Number(text);
      },
      name);
  return value >= 0 ? value : otherwise;
}

[[noreturn]] void Refuse(WebHost& host, const char* why) {
  vk_page_announce("bench", why, static_cast<int>(std::strlen(why)));
  host.End(2);
}

}  // namespace

int main() {
  static WebHost host;
  SetHost(&host);
  const int strategy = Setting("strategy", 2) == 1 ? 1 : 2;
  const int holes = Setting("holes", 10);
  const int colours = Setting("colours", 10);
  const int games = Setting("games", 100);
  const int seed = Setting("seed", 1);
  const bool withHooks = strategy == 2 && Setting("hooks", 1) != 0;
  const std::vector<FilterPath> paths = RunnableFilterPaths();
  const int filter = Setting("filter", 1) == 0 ? 0 : static_cast<int>(paths.size()) - 1;
  if (holes < MinHoles || holes > MaxHoles || colours < MinColours || colours > MaxColours) {
    Refuse(host, "refused: holes and colours are 2 to 10");
  }
  if (strategy == 1 && !Strategy1Allows(holes, colours)) {
    Refuse(host, "refused: strategy 1 plays only the sizes of at most 19683 codes");
  }
  BoardSearchHooks boardHooks;
  StrategyHooks* hooks = withHooks ? &boardHooks : nullptr;

  // The browser installs the optimised code of a hot function only when the program gives it
  // its turn, as the game does every 20 ms while it plays: the series is played once so,
  // to warm up, then again from the same seed without a break, and timed.
  long tries = 0;
  double ms = 0;
  for (const bool warmUp : {true, false}) {
    SeedRandom(static_cast<std::uint64_t>(seed));
    tries = 0;
    const double start = emscripten_get_now();
    double turn = start;
    for (int game = 0; game < games; ++game) {
      const Code secret = MakeSecret(holes, colours, RandomBelow);
      if (strategy == 1) {
        const Code first = MakeSecret(holes, colours, RandomBelow);
        tries += PlayStrategy1By(paths[filter], holes, colours, secret, first);
      } else {
        tries += RunStrategy2(holes, colours, secret, RandomBelow, hooks);
      }
      if (warmUp && emscripten_get_now() - turn >= 20) {
        vk_page_wait(0);
        turn = emscripten_get_now();
      }
    }
    ms = (emscripten_get_now() - start) / (games > 0 ? games : 1);
    if (warmUp) vk_page_wait(0);
  }

  char line[192];
  std::snprintf(
      line, sizeof line,
      "strategy %d holes %d colours %d games %d seed %d hooks %d filter %d tries %.3f ms %.4f",
      strategy, holes, colours, games, seed, withHooks ? 1 : 0, filter,
      static_cast<double>(tries) / (games > 0 ? games : 1), ms);
  vk_page_announce("bench", line, static_cast<int>(std::strlen(line)));
  host.End(0);
}
