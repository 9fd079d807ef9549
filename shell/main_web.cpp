// vorlen-kesh on a web page: the game on the browser host, its arguments from the page's address.
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/web/web_host.h"
#include "shell/game.h"

int main(int argc, char** argv) {
  static WebHost host;
  SetHost(&host);
  RunGame(std::vector<std::string>(argv + 1, argv + argc));
}
