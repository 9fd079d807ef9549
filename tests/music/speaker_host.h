// A host with nothing behind it but a speaker that remembers what it was told, tick by tick: the
// music player's tests and fuzzer drive the tick themselves and read the speaker back.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

struct SpeakerEvent {
  long tick;    // SpeakerHost::tick when the player spoke
  int divisor;  // 0 for the speaker turned off
};

class SpeakerHost : public Host {
 public:
  long tick = 0;  // the tick being run, set by whoever runs them
  std::vector<SpeakerEvent> events;
  // The last tune started, and how many were: a fuzzer starts millions, so none but the last is
  // kept.
  std::string lastTuneStarted;
  long tunesStarted = 0;
  void (*tickHandler)() = nullptr;
  int tickHandlerChanges = 0;

  Result<Done> OpenScreen() override { return Failure("no screen"); }
  void CloseScreen() override {}
  void Present() override {}
  void SetCursor(const CursorOverlay&) override {}
  PointerState ReadPointer(bool) override { return {}; }
  void MovePointer(int, int) override {}
  void ConfinePointer(const ScreenRect&) override {}
  int ReadKey() override { return 13; }
  void Delay(int) override {}
  TimeOfDay Now() override { return {}; }
  void SetTickHandler(void (*handler)()) override {
    tickHandler = handler;
    ++tickHandlerChanges;
  }
  void Tone(int) override {}
  void ToneOff() override {}
  void SpeakerTone(int divisor) override { events.push_back({tick, divisor}); }
  void SpeakerOff() override { events.push_back({tick, 0}); }
  void MusicStarted(std::string_view tune) override {
    lastTuneStarted.assign(tune);
    ++tunesStarted;
  }
  void TextWrite(std::string_view) override {}
  void TextClear() override {}
  std::string TextReadLine() override { return {}; }
  [[noreturn]] void End(int) override {
    throw std::logic_error("the music player ended the program");
  }
};
