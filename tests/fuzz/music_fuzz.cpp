// Fuzzes the music-string reader: any tune is read to its end tick by tick without a crash, never
// past its last character, one note at a time, each note held exactly its time, and it ends.
//
// The bound: every tick that reads consumes at least one character or ends the tune, so a tune of
// n characters has at most n + 1 reading ticks. Between two of them a note or rest holds the
// reader off for noteTicks + gapTicks ticks (one when that is 0), a 16-bit count, so at most
// 65535. The tune is idle within (n + 1) x 65535 ticks; the fuzzer checks the exact count of
// every note, which implies that bound, and stops at the bound should anything slip through.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "music/music.h"
#include "music/speaker_host.h"
#include "platform/runtime.h"

namespace {

SpeakerHost& TheSpeaker() {
  static SpeakerHost host;
  static const bool ready = [] {
    SetHost(&host);
    InitMusic();
    return true;
  }();
  (void)ready;
  return host;
}

[[noreturn]] void Fail(const char* what, long tick, const MusicState& state) {
  std::fprintf(stderr, "%s at tick %ld (position %d, note %d, gap %d)\n", what, tick,
               state.musicPos, state.noteTicks, state.gapTicks);
  std::abort();
}

bool IsPitch(int divisor) {
  return std::find(PitchTable.begin(), PitchTable.end(), divisor) != PitchTable.end();
}

bool SettingsInRange(const MusicState& s) {
  return s.noteLength >= 1 && s.noteLength <= 64 && s.tempo >= 32 && s.tempo <= 255 &&
         s.octave <= 6 && s.articulation >= 6 && s.articulation <= 8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SpeakerHost& host = TheSpeaker();
  const long length = static_cast<long>(std::min<std::size_t>(size, 255));
  PlayMusic(std::string(reinterpret_cast<const char*>(data), size));
  host.events.clear();

  const long bound = (length + 1) * 65535;
  MusicState before = MusicSnapshot();
  long nextRead = 1;  // the tick at which the reader must go on
  long gapStart = 0;  // the tick at which the current note falls silent for its gap, if it has one
  for (long tick = 1;; ++tick) {
    if (tick > bound) Fail("still playing past the bound", tick, before);
    host.tick = tick;
    host.events.clear();
    MusicTimerTick();
    const MusicState after = MusicSnapshot();
    const bool read = after.musicPos != before.musicPos;
    if (read != (tick == nextRead)) {
      Fail(read ? "read while a note sounds" : "no read when a note ended", tick, after);
    }
    if (!SettingsInRange(after)) Fail("a setting out of its range", tick, after);

    if (!read) {
      const bool silenced = host.events.size() == 1 && host.events[0].divisor == 0;
      if (tick == gapStart ? !silenced : !host.events.empty()) {
        Fail("the speaker changed inside a note", tick, after);
      }
      continue;
    }
    if (after.musicPos == 0) {
      if (before.musicPos != length + 1) Fail("ended before the last character", tick, before);
      if (host.events.size() != 1 || host.events[0].divisor != 0) {
        Fail("did not end silent", tick, after);
      }
      break;
    }
    if (after.musicPos < before.musicPos || after.musicPos > length + 1) {
      Fail("read outside the tune", tick, after);
    }
    int tones = 0;
    for (const SpeakerEvent& event : host.events) {
      if (event.divisor != 0 && (++tones > 1 || !IsPitch(event.divisor))) {
        Fail("more than one note or a note off the pitch table", tick, after);
      }
    }
    const long held = after.noteTicks + after.gapTicks;
    nextRead = tick + std::max(1L, held);
    gapStart = after.gapTicks > 0 ? tick + after.noteTicks : 0;
    before = after;
  }

  // Idle stays silent.
  host.events.clear();
  MusicTimerTick();
  if (!host.events.empty() || MusicSnapshot().musicPos != 0) {
    Fail("sounded while idle", 0, MusicSnapshot());
  }
  return 0;
}
