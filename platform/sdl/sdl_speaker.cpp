// The speaker through SDL's audio device.
#include "platform/sdl/sdl_speaker.h"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <thread>

#include "platform/hosting/speaker_synth.h"
#include "platform/sdl/stderr_captured.h"

namespace {

using namespace std::chrono_literals;

constexpr int SampleRate = 48000;
constexpr int AudioBufferSamples = 512;
constexpr float Volume = 0.18f;

// Play stamps its changes and Callback its buffers with this one clock, so that the synth can
// compare the two.
std::int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

SdlSpeaker::SdlSpeaker() = default;

SdlSpeaker::~SdlSpeaker() {
  Close();
}

void SdlSpeaker::Open() {
  if (tried_) return;
  // Set before the attempt, so that a failed open is neither tried nor reported again.
  tried_ = true;
  std::string problem;
  {
    // Ends with this block: stderr must be back before the line below is printed, or that line
    // would be held aside too.
    StderrCaptured quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      problem = SDL_GetError();
    } else {
      SDL_AudioSpec wanted{};
      wanted.freq = SampleRate;
      wanted.format = AUDIO_F32SYS;
      wanted.channels = 1;
      wanted.samples = AudioBufferSamples;
      wanted.callback = &SdlSpeaker::Callback;
      wanted.userdata = this;
      SDL_AudioSpec obtained{};
      device_ =
          SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                              SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
      if (device_ == 0) {
        problem = SDL_GetError();
        // Undone here, because Close returns early while device_ is 0.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
      } else {
        // Heard one buffer and a margin for the callback's jitter after it is made.
        const std::int64_t bufferNs =
            std::int64_t{obtained.samples} * 1'000'000'000 / obtained.freq;
        // For 512 samples obtained at 48000 Hz, bufferNs is 10,666,666 and the sum passed is
        // 20,666,666 ns. The obtained values count, since the flags let SDL change the wanted
        // ones.
        synthOwner_ = std::make_unique<SpeakerSynth>(obtained.freq, bufferNs + 10'000'000, Volume);
        sampleRate_ = obtained.freq;
        // Stored last: the release pairs with the acquire in Play and FadeOut, so a thread that
        // sees the pointer sees a finished synth.
        synth_.store(synthOwner_.get(), std::memory_order_release);
      }
    }
  }
  if (device_ == 0) {
    if (problem.empty()) problem = "the sound device cannot be opened";
    std::fprintf(stderr, "No sound: %s\n", OneLine(problem).c_str());
    return;
  }
  // SDL opens a device paused, so the callback runs only from here on, with synthOwner_ and
  // sampleRate_ already set.
  SDL_PauseAudioDevice(device_, 0);
}

void SdlSpeaker::Close() {
  if (device_ == 0) return;
  // Fade out rather than cut a tone off in the middle of its wave.
  FadeOut(40ms);
  {
    // Closing the device waits for a running callback to return, so one asleep in Rest must be
    // woken first.
    std::lock_guard<std::mutex> lock(restMutex_);
    closing_ = true;
  }
  restWake_.notify_one();
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSpeaker::FadeOut(std::chrono::milliseconds within) {
  SpeakerSynth* synth = synth_.load(std::memory_order_acquire);
  if (!synth) return;
  synth->Silence();
  const auto giveUp = std::chrono::steady_clock::now() + within;
  while (!synth->Silent() && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(1ms);
  }
}

void SdlSpeaker::Play(double hz) {
  SpeakerSynth* synth = synth_.load(std::memory_order_acquire);
  if (!synth) return;
  synth->Change(SteadyNs(), hz);
  {
    std::lock_guard<std::mutex> lock(restMutex_);
    changed_ = true;
  }
  restWake_.notify_one();
}

void SdlSpeaker::Rest() {
  std::unique_lock<std::mutex> lock(restMutex_);
  restWake_.wait(lock, [this] { return changed_ || closing_; });
  changed_ = false;
  silentSamples_ = 0;
}

void SdlSpeaker::Callback(void* speaker, std::uint8_t* stream, int length) {
  auto* self = static_cast<SdlSpeaker*>(speaker);
  const int count = length / static_cast<int>(sizeof(float));
  SpeakerSynth& synth = *self->synthOwner_;
  synth.Render(reinterpret_cast<float*>(stream), count, SteadyNs());
  if (!synth.Silent()) {
    self->silentSamples_ = 0;
    return;
  }
  self->silentSamples_ += count;
  // Multiplied out to avoid a division: at 48000 Hz the limit is 12,000 samples, which buffers of
  // 512 pass at the 24th (12,288).
  if (self->silentSamples_ * 1000 >= RestAfter.count() * std::int64_t{self->sampleRate_}) {
    // Nothing sounds and nothing waits to: the buffer just rendered is silence, and the next is
    // rendered when a change comes. A change made meanwhile (before the rest) is still seen.
    {
      std::lock_guard<std::mutex> lock(self->restMutex_);
      // The flag may date from the Play that ended the sound; using it up costs one more buffer.
      // The lock is dropped before Rest takes it again.
      if (self->changed_) {
        self->changed_ = false;
        return;
      }
    }
    self->Rest();
  }
}
