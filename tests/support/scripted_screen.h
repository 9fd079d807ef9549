// Running a screen in the test's own process on the headless host, with its input from a script
// and a trace of what it draws and sounds.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/headless/headless_host.h"
#include "platform/runtime.h"
#include "screens/session.h"
#include "shell/script_player.h"
#include "support/graphics.h"

class ScriptedScreenTest : public ::testing::Test {
 protected:
  // Graphics opened, then a host that plays `source`. The host comes after the library is reset,
  // which would drop the listener through which it traces every text drawn.
  void Run(const std::string& source) {
    const auto script = ReadScript(source);
    ASSERT_TRUE(script) << script.Why().line << ": " << script.Why().message;
    SetHost(nullptr);
    OpenTestGraphics();
    trace.str("");
    player = std::make_unique<ScriptPlayer>(*script);
    host = std::make_unique<HeadlessHost>(TimeOfDay{12, 0, 0, 0}, 1, &trace);
    host->SetInputSource(player.get());
    SetHost(host.get());
    ResetMouseDriver();
  }

  void TearDown() override {
    SetTextListener(nullptr);
    SetHost(nullptr);
  }

  // The run of the program the screens are shown in, fresh for each test: the nominal speed and a
  // colour monitor unless the test says otherwise.
  Session session;
  std::ostringstream trace;
  std::unique_ptr<ScriptPlayer> player;
  std::unique_ptr<HeadlessHost> host;
};
