// The PC speaker as a sound card hears it: one square wave whose changes are timed on the steady
// clock, rendered sample by sample so that every change sounds at its own moment.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

// The frequency that a timer divisor gives the speaker; divisor 0 counts as 65536, as the PC's
// timer takes it.
double SpeakerHz(int divisor);

class SpeakerSynth {
 public:
  // The tone's start and end are faded over this long, so that they do not click.
  static constexpr double RampSeconds = 0.0015;

  // `latencyNs`: how long after a change it is heard. It must be more than one audio buffer, so
  // that a change made just before a buffer is rendered still falls inside it.
  SpeakerSynth(int sampleRate, std::int64_t latencyNs, float amplitude);

  // From `timeNs` of the steady clock on, the speaker sounds `hz`; 0 (or anything not audible at
  // this sample rate) silences it. Any thread may call it; the last change wins.
  void Change(std::int64_t timeNs, double hz);

  // The audio callback: fills `count` samples, the first of them heard for the moment
  // `nowNs - latency`, where `nowNs` is the steady clock as the callback runs.
  void Render(float* samples, int count, std::int64_t nowNs);

  // Fades out at the next samples rendered, whatever is still to come (the program is ending).
  void Silence();
  // True once nothing sounds any more.
  bool Silent() const { return silent_.load(std::memory_order_acquire); }

 private:
  struct Change_ {
    std::int64_t timeNs;
    double hz;
  };

  void Apply(double hz);
  float NextSample();
  std::int64_t SampleTime(std::int64_t index) const;

  const int sampleRate_;
  const std::int64_t latencyNs_;
  const float amplitude_;
  const double rampStep_;

  std::mutex queueMutex_;
  std::vector<Change_> queue_;  // in time order
  std::atomic<bool> silenceRequested_{false};
  std::atomic<bool> silent_{true};

  // Only the audio callback touches these. The time of sample n after the anchor is
  // anchorNs_ + n * 1e9 / sampleRate_.
  bool anchored_ = false;
  std::int64_t anchorNs_ = 0;
  std::int64_t sinceAnchor_ = 0;
  std::vector<Change_> due_;
  double phase_ = 0;      // 0..1 through the period
  double increment_ = 0;  // of the phase per sample
  double gain_ = 0;       // of the fade, 0..1
  double targetGain_ = 0;
};
