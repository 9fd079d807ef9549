// A host for unit tests: the pointer is whatever the test sets, the clock moves only with delays,
// and every call that matters is recorded. End throws Ended, so a test can watch Halt.
#pragma once

#include <string>
#include <vector>

#include "platform/host.h"

struct Ended {
  int code;
};

class RecordingHost : public Host {
 public:
  Result<Done> OpenScreen() override { return Done{}; }
  void CloseScreen() override { events.push_back("close screen"); }
  void Present() override {}
  void SetCursor(const CursorOverlay& overlay) override {
    cursor = overlay;
    ++cursorChanges;
  }

  PointerState ReadPointer(bool mayWait) override {
    reads.push_back(mayWait);
    return pointer;
  }
  void MovePointer(int x, int y) override {
    pointer.x = x;
    pointer.y = y;
  }
  void ConfinePointer(const ScreenRect& area) override { confinements.push_back(area); }
  int ReadKey() override { return 0; }

  // A delay moves the clock by `delayRate` times its length, so a test can make it run short.
  void Delay(int ms) override { microseconds += static_cast<long long>(ms * 1000 * delayRate); }
  TimeOfDay Now() override {
    const long long hundredths = start + microseconds / 10000;
    return TimeOfDay{static_cast<std::uint16_t>(hundredths / 360000 % 24),
                     static_cast<std::uint16_t>(hundredths / 6000 % 60),
                     static_cast<std::uint16_t>(hundredths / 100 % 60),
                     static_cast<std::uint16_t>(hundredths % 100)};
  }
  void SetTickHandler(void (*handler)()) override { tick = handler; }

  void Tone(int hz) override { events.push_back("tone " + std::to_string(hz)); }
  void ToneOff() override { events.push_back("tone off"); }
  void SpeakerTone(int divisor) override { events.push_back("speaker " + std::to_string(divisor)); }
  void SpeakerOff() override { events.push_back("speaker off"); }

  void TextWrite(std::string_view text) override { textScreen += text; }
  void TextClear() override { textScreen.clear(); }
  std::string TextReadLine() override {
    events.push_back("read line");
    return "";
  }

  [[noreturn]] void End(int code) override { throw Ended{code}; }

  PointerState pointer;
  std::vector<bool> reads;  // mayWait of each pointer read
  std::vector<ScreenRect> confinements;
  CursorOverlay cursor;
  int cursorChanges = 0;
  std::vector<std::string> events;
  std::string textScreen;
  void (*tick)() = nullptr;
  long long start = 12 * 360000;  // hundredths of the day at which the clock starts
  long long microseconds = 0;
  double delayRate = 1.0;
};
