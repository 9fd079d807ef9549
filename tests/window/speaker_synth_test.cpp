// The speaker's square wave as the sound card gets it: every change at its own sample, whatever
// the buffers, with continuous phase and faded ends.
#include "platform/hosting/speaker_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int Rate = 48000;
constexpr std::int64_t Ms = 1'000'000;
constexpr std::int64_t Latency = 20 * Ms;
constexpr float Amplitude = 0.25f;
constexpr int RampSamples = 72;  // 1.5 ms at 48 kHz
// The time heard at the first sample rendered.
constexpr std::int64_t Start = 1'000'000 * Ms;

// Renders `count` samples in buffers of `chunk`, each callback at the moment its first sample is
// due (its sound heard `Latency` later), as a steady device calls it.
std::vector<float> Play(SpeakerSynth& synth, int count, int chunk) {
  std::vector<float> out(count);
  for (int done = 0; done < count; done += chunk) {
    const std::int64_t now = Start + Latency + std::int64_t{done} * 1'000'000'000 / Rate;
    synth.Render(out.data() + done, std::min(chunk, count - done), now);
  }
  return out;
}

int SampleAt(double ms) {
  return static_cast<int>(std::ceil(ms * Rate / 1000.0));
}

int FirstSounding(const std::vector<float>& samples, int from = 0) {
  for (int i = from; i < static_cast<int>(samples.size()); ++i) {
    if (samples[i] != 0.0f) return i;
  }
  return -1;
}

int SignChanges(const std::vector<float>& samples, int from, int to) {
  int changes = 0;
  float last = 0;
  for (int i = from; i < to; ++i) {
    if (samples[i] == 0.0f) continue;
    if (last != 0.0f && (samples[i] > 0) != (last > 0)) ++changes;
    last = samples[i];
  }
  return changes;
}

TEST(SpeakerSynth, ChangesSoundAtTheirOwnSampleWhateverTheBuffers) {
  const auto script = [](SpeakerSynth& synth) {
    synth.Change(Start + 25'300'000, 1000);
    synth.Change(Start + 60'700'000, 0);
  };
  SpeakerSynth inSmallBuffers(Rate, Latency, Amplitude);
  SpeakerSynth inOneBuffer(Rate, Latency, Amplitude);
  SpeakerSynth inOddBuffers(Rate, Latency, Amplitude);
  script(inSmallBuffers);
  script(inOneBuffer);
  script(inOddBuffers);
  const std::vector<float> small = Play(inSmallBuffers, 4800, 480);
  EXPECT_EQ(small, Play(inOneBuffer, 4800, 4800));
  EXPECT_EQ(small, Play(inOddBuffers, 4800, 96));

  const int on = SampleAt(25.3);
  const int off = SampleAt(60.7);
  const int first = FirstSounding(small);
  EXPECT_GE(first, on);
  EXPECT_LE(first, on + 1);
  EXPECT_NE(FirstSounding(small, off - 10), -1);
  EXPECT_LT(FirstSounding(small, off - 10), off);
  EXPECT_EQ(FirstSounding(small, off + RampSamples), -1);
  // 1000 Hz: two edges a millisecond, for 35.4 ms.
  EXPECT_NEAR(SignChanges(small, on, off), 71, 1);
}

// A jingle of 3 ms steps: the wave follows each step from its own sample on, and its phase runs
// on through every change, so that its sign everywhere is that of a square wave whose phase is
// the integral of the stepped frequency.
TEST(SpeakerSynth, ThreeMillisecondStepsMakeASweep) {
  SpeakerSynth synth(Rate, Latency, Amplitude);
  std::vector<double> steps;
  for (int i = 0; i < 12; ++i) steps.push_back(400.0 + 150.0 * i);
  const double firstMs = 10.1;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    synth.Change(Start + static_cast<std::int64_t>((firstMs + 3.0 * i) * Ms), steps[i]);
  }
  const double endMs = firstMs + 3.0 * steps.size();
  synth.Change(Start + static_cast<std::int64_t>(endMs * Ms), 0);
  const std::vector<float> samples = Play(synth, 4800, 512);

  const int on = SampleAt(firstMs);
  const int off = SampleAt(endMs);
  double phase = 0;
  int compared = 0;
  for (int i = on; i < off; ++i) {
    const double timeMs = i * 1000.0 / Rate;
    const std::size_t step =
        std::min(steps.size() - 1, static_cast<std::size_t>((timeMs - firstMs) / 3.0));
    const double increment = steps[step] / Rate;
    const double toEdge = std::min({phase, std::abs(phase - 0.5), 1.0 - phase});
    if (i >= on + RampSamples && toEdge > 2 * increment) {
      ++compared;
      ASSERT_EQ(samples[i] > 0, phase < 0.5) << "sample " << i << " at " << timeMs << " ms";
    }
    phase += increment;
    if (phase >= 1.0) phase -= 1.0;
  }
  EXPECT_GT(compared, 1000);
}

TEST(SpeakerSynth, TonesFadeInAndOutWithoutClicks) {
  SpeakerSynth synth(Rate, Latency, Amplitude);
  synth.Change(Start + 10 * Ms, 440);
  synth.Change(Start + 50 * Ms, 0);
  const std::vector<float> samples = Play(synth, 4800, 480);
  const int on = SampleAt(10);
  const int off = SampleAt(50);
  float loudest = 0;
  for (int i = 0; i < static_cast<int>(samples.size()); ++i) {
    const float size = std::abs(samples[i]);
    loudest = std::max(loudest, size);
    if (i >= on && i < on + RampSamples) {
      EXPECT_LE(size, Amplitude * (i - on + 1) / RampSamples + 1e-6f) << i;
    }
    if (i >= off && i < off + RampSamples) {
      EXPECT_LE(size, Amplitude * (RampSamples - (i - off)) / RampSamples + 1e-6f) << i;
    }
  }
  EXPECT_LE(loudest, Amplitude + 1e-6f);
  EXPECT_GT(loudest, Amplitude * 0.99f);
}

TEST(SpeakerSynth, TheLastChangeOfAMomentWins) {
  SpeakerSynth synth(Rate, Latency, Amplitude);
  synth.Change(Start + 5 * Ms, 250);
  synth.Change(Start + 5 * Ms, 1000);
  // A change taken earlier by another thread but queued later still falls into its place.
  synth.Change(Start + 4 * Ms, 3000);
  synth.Change(Start + 55 * Ms, 0);
  const std::vector<float> samples = Play(synth, 4800, 480);
  EXPECT_NEAR(SignChanges(samples, SampleAt(10), SampleAt(50)), 80, 1);
}

TEST(SpeakerSynth, ALateChangeSoundsAtTheNextBufferAndTheClockIsFollowedAfterAStall) {
  SpeakerSynth synth(Rate, Latency, Amplitude);
  std::vector<float> first(480);
  synth.Render(first.data(), 480, Start + Latency);
  // Made for a moment that has already been rendered: it cannot sound earlier than now.
  synth.Change(Start + 5 * Ms, 1000);
  std::vector<float> second(480);
  synth.Render(second.data(), 480, Start + Latency + 10 * Ms);
  EXPECT_EQ(FirstSounding(first), -1);
  EXPECT_LE(FirstSounding(second), 1);

  // The device stalls for a second; its next buffer is heard from its callback's time on.
  synth.Change(Start + 10 * Ms, 0);
  std::vector<float> third(480);
  synth.Render(third.data(), 480, Start + Latency + 20 * Ms);
  const std::int64_t resumed = Start + 1020 * Ms;
  synth.Change(resumed + 4 * Ms, 800);
  std::vector<float> fourth(480);
  synth.Render(fourth.data(), 480, resumed + Latency);
  EXPECT_EQ(FirstSounding(third, RampSamples), -1);
  const int sounding = FirstSounding(fourth);
  EXPECT_GE(sounding, 4 * 48);
  EXPECT_LE(sounding, 4 * 48 + 1);
}

TEST(SpeakerSynth, SilenceFadesOutAtOnceWhateverIsQueued) {
  SpeakerSynth synth(Rate, Latency, Amplitude);
  EXPECT_TRUE(synth.Silent());
  synth.Change(Start, 700);
  synth.Change(Start + 500 * Ms, 300);
  EXPECT_FALSE(synth.Silent());
  std::vector<float> samples = Play(synth, 960, 480);
  EXPECT_NE(FirstSounding(samples, 480), -1);
  synth.Silence();
  std::vector<float> after(960);
  synth.Render(after.data(), 960, Start + Latency + 20 * Ms);
  EXPECT_EQ(FirstSounding(after, RampSamples), -1);
  EXPECT_TRUE(synth.Silent());
}

TEST(SpeakerSynth, InaudibleFrequenciesAreSilentAndDivisorsGiveTheTimersRate) {
  SpeakerSynth synth(Rate, Latency, Amplitude);
  synth.Change(Start, SpeakerHz(20));  // 59.7 kHz
  EXPECT_EQ(FirstSounding(Play(synth, 960, 480)), -1);
  EXPECT_NEAR(SpeakerHz(1193), 1000.15, 0.01);
  EXPECT_NEAR(SpeakerHz(0), 18.2, 0.01);  // 65536, the timer's longest period
}

}  // namespace
