// The PC speaker through the sound card: a square wave rendered by SpeakerSynth in SDL's audio
// callback, each change stamped with the steady clock.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

class SpeakerSynth;

class SdlSpeaker {
 public:
  SdlSpeaker();
  ~SdlSpeaker();
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  // Opens the sound device, once; without one, the game plays silently and says so once on
  // stderr. Called by the program's thread.
  void Open();
  // Fades out what sounds and closes the device. Called by the program's thread.
  void Close();
  // The speaker at hz, 0 for off: from the program's thread and the tick alike. Silent until the
  // device is open.
  void Play(double hz);
  // Fades out what sounds within `within`, for a process that ends at once.
  void FadeOut(std::chrono::milliseconds within);

 private:
  static void Callback(void* speaker, std::uint8_t* stream, int length);

  bool tried_ = false;
  std::uint32_t device_ = 0;
  // Made by the program's thread when the device opens and kept until the end; the tick reads it
  // through the atomic.
  std::unique_ptr<SpeakerSynth> synthOwner_;
  std::atomic<SpeakerSynth*> synth_{nullptr};
};
