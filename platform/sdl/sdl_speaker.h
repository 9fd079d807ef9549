// The PC speaker through the sound card: a square wave rendered by SpeakerSynth in SDL's audio
// callback, each change stamped with the steady clock. While nothing sounds, the callback rests
// (SDL's audio thread sleeps in it) until the next change, so that a silent game does not wake
// the processor for the sound card.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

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

  // How much silence the callback renders before it rests: a recording of the sound ends silent.
  static constexpr std::chrono::milliseconds RestAfter{250};
  // Fades out what sounds within `within`, for a process that ends at once.
  void FadeOut(std::chrono::milliseconds within);

 private:
  static void Callback(void* speaker, std::uint8_t* stream, int length);
  // In the callback, while nothing sounds: sleeps until a change comes or the device closes.
  void Rest();

  bool tried_ = false;
  std::uint32_t device_ = 0;
  // Made by the program's thread when the device opens and kept until the end; the tick reads it
  // through the atomic.
  std::unique_ptr<SpeakerSynth> synthOwner_;
  std::atomic<SpeakerSynth*> synth_{nullptr};
  int sampleRate_ = 0;
  std::int64_t silentSamples_ = 0;  // rendered since the last sound (the callback's own)
  std::mutex restMutex_;
  std::condition_variable restWake_;
  bool changed_ = false;  // a change came since the callback last rested
  bool closing_ = false;
};
