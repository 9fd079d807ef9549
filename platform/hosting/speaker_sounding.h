// Which of the speaker's two sources sound, as a host that records the speaker's changes keeps
// them: the runtime's tone and the music player's notes each start and stop, and a stop is a
// change only after a start (the game stops the tone after every click and flight, sounding or
// not). The headless runner's trace and the page's record tell the changes so.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

enum class SpeakerSource { Tone, Music };

class SpeakerSounding {
 public:
  // The source starts to sound (or sounds another pitch).
  void Started(SpeakerSource source) { sounding_[Index(source)] = true; }
  // The source stops: true when it was sounding, so that its stop is a change to tell.
  bool Stopped(SpeakerSource source) { return std::exchange(sounding_[Index(source)], false); }

 private:
  static std::size_t Index(SpeakerSource source) { return static_cast<std::size_t>(source); }
  std::array<bool, 2> sounding_{};
};
