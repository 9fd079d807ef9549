// vorlen-kesh on a web page: the game on the browser host, its arguments from the page's address.
#include <string>
#include <vector>

#include "music/music.h"
#include "platform/runtime.h"
#include "platform/web/web_host.h"
#include "shell/game.h"

namespace {

// The music player has something to do at the coming ticks: a tune, a note or its gap.
bool TunePlaying() {
  const MusicState music = MusicSnapshot();
  return music.musicPos != 0 || music.noteTicks != 0 || music.gapTicks != 0;
}

}  // namespace

int main(int argc, char** argv) {
  static WebHost host;
  host.SetTickBusy(TunePlaying);
  SetHost(&host);
  RunGame(std::vector<std::string>(argv + 1, argv + argc));
}
