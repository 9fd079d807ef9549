// The speaker's square wave: timed changes, continuous phase, faded ends, band-limited edges.
#include "platform/hosting/speaker_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/host.h"

namespace {

constexpr std::int64_t NsPerSecond = 1'000'000'000;

// When the audio clock and the steady clock disagree by more than this (the device stalled, or
// its first buffers were filled in a burst), the schedule starts again from the steady clock;
// smaller differences are followed slowly, so that the two clocks never drift apart.
constexpr std::int64_t ResyncNs = 60'000'000;
constexpr std::int64_t FollowDivisor = 32;

// The anchor moves forward every this many seconds, so that sample counts stay small enough for
// exact integer arithmetic.
constexpr std::int64_t RebaseSeconds = 1000;

// The correction that turns a step of the naive square wave into a band-limited one: `t` is the
// phase (0..1) and `dt` the phase increment per sample.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

double SpeakerHz(int divisor) {
  return static_cast<double>(SpeakerClock) / (divisor == 0 ? 65536 : divisor);
}

SpeakerSynth::SpeakerSynth(int sampleRate, std::int64_t latencyNs, float amplitude)
    : sampleRate_(sampleRate),
      latencyNs_(latencyNs),
      amplitude_(amplitude),
      rampStep_(1.0 / (RampSeconds * sampleRate)) {
  queue_.reserve(256);
  due_.reserve(256);
}

void SpeakerSynth::Change(std::int64_t timeNs, double hz) {
  std::lock_guard<std::mutex> lock(queueMutex_);
  // Two threads may take their times in one order and get here in the other; after changes of
  // the same time, so that the later call wins.
  const auto place = std::upper_bound(
      queue_.begin(), queue_.end(), timeNs,
      [](std::int64_t time, const Change_& change) { return time < change.timeNs; });
  queue_.insert(place, Change_{timeNs, hz});
  // A device that has stopped pulling samples must not make the queue grow without end: the
  // oldest changes have long been overtaken.
  if (queue_.size() > 4096) queue_.erase(queue_.begin(), queue_.begin() + 2048);
  silent_.store(false, std::memory_order_release);
}

void SpeakerSynth::Silence() {
  silenceRequested_.store(true, std::memory_order_release);
}

std::int64_t SpeakerSynth::SampleTime(std::int64_t index) const {
  return anchorNs_ + index * NsPerSecond / sampleRate_;
}

void SpeakerSynth::Render(float* samples, int count, std::int64_t nowNs) {
  const std::int64_t heardNow = nowNs - latencyNs_;
  if (!anchored_ || std::llabs(heardNow - SampleTime(sinceAnchor_)) > ResyncNs) {
    anchored_ = true;
    anchorNs_ = heardNow;
    sinceAnchor_ = 0;
  } else {
    anchorNs_ += (heardNow - SampleTime(sinceAnchor_)) / FollowDivisor;
    if (sinceAnchor_ >= RebaseSeconds * sampleRate_) {
      anchorNs_ += RebaseSeconds * NsPerSecond;
      sinceAnchor_ -= RebaseSeconds * sampleRate_;
    }
  }
  const std::int64_t endNs = SampleTime(sinceAnchor_ + count);

  due_.clear();
  const bool silence = silenceRequested_.load(std::memory_order_acquire);
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    if (silence) {
      queue_.clear();
    } else {
      auto end = queue_.begin();
      while (end != queue_.end() && end->timeNs < endNs) ++end;
      due_.assign(queue_.begin(), end);
      queue_.erase(queue_.begin(), end);
    }
  }
  if (silence) targetGain_ = 0;

  std::size_t next = 0;
  for (int i = 0; i < count; ++i) {
    const std::int64_t time = SampleTime(sinceAnchor_ + i);
    while (next < due_.size() && due_[next].timeNs <= time) Apply(due_[next++].hz);
    samples[i] = NextSample();
  }
  sinceAnchor_ += count;

  if (gain_ == 0 && targetGain_ == 0) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    if (queue_.empty()) silent_.store(true, std::memory_order_release);
  }
}

void SpeakerSynth::Apply(double hz) {
  if (hz > 0 && hz < sampleRate_ / 2.0) {
    // A tone that starts from silence starts at the beginning of its period; one that changes
    // while sounding keeps its phase, so that the change makes no edge of its own.
    if (gain_ == 0) phase_ = 0;
    increment_ = hz / sampleRate_;
    targetGain_ = 1;
  } else {
    targetGain_ = 0;
  }
}

float SpeakerSynth::NextSample() {
  if (gain_ < targetGain_) {
    gain_ = std::min(targetGain_, gain_ + rampStep_);
  } else if (gain_ > targetGain_) {
    gain_ = std::max(targetGain_, gain_ - rampStep_);
  }
  if (gain_ == 0) return 0.0f;
  double value = phase_ < 0.5 ? 1.0 : -1.0;
  double falling = phase_ + 0.5;
  if (falling >= 1.0) falling -= 1.0;
  value += PolyBlep(phase_, increment_) - PolyBlep(falling, increment_);
  phase_ += increment_;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return static_cast<float>(amplitude_ * gain_ * value);
}
