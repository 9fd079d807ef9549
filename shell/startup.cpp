// Start-up of the game: the steps from the fonts to the monitor-type screen.
#include "shell/startup.h"

#include <string>

#include "music/music.h"
#include "platform/graphics.h"
#include "platform/linked.h"
#include "platform/runtime.h"
#include "screens/colours.h"
#include "screens/intro.h"
#include "screens/machine_state.h"
#include "shell/calibrate.h"

void AbortStartUp(const char* name) {
  TextWriteLine(std::string(name) + ": " + GraphErrorMsg(GraphResult()));
  Halt(1);
}

void StartGraphics() {
  int driver = Detect;
  int mode = 0;
  InitGraph(driver, mode, "");
  // GraphResult also clears the library's error: it is read once.
  const int result = GraphResult();
  if (result != GrOk) {
    TextWriteLine("Graphics error:" + GraphErrorMsg(result));
    TextReadLine();
    Halt(1);
  }
  ImageBuffer.assign(ImageSize(10, 10, 30, 30), 0);
}

Session SetUp(const std::vector<std::string>& args) {
  Session session;
  session.introCard = ReadCardOptions(args, IntroOff, IntroTuneOff);
  session.endCard = ReadCardOptions(args, EndOff, EndTuneOff);
  InstallFonts();
  if (const char* failed = LinkGraphicsItems()) AbortStartUp(failed);
  Randomize();
  StartGraphics();
  SetGamePalette();
  CalibrateSpeed(session.speedFactor);
  ShowIntro(static_cast<std::uint16_t>(session.speedFactor), session.introCard);
  // Whatever is left of the intro tune ends with the intro.
  StopMusic();
  ChooseMonitorType(session, session.monochromeFlag);
  return session;
}
