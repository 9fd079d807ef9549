// The music-string player: tunes played in the background on the speaker from the 18.2 Hz tick.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Module start-up, once, before anything plays: builds the pitch table, silences the player,
// installs MusicTimerTick as the host's tick handler and puts MusicExitProc first in the exit
// chain.
void InitMusic();

// Stops what plays and arms the tune (its first 255 characters); the first command is read at
// the next tick. Returns at once.
void PlayMusic(std::string_view tune);

// Silences the player at once; it stays idle until the next PlayMusic.
void StopMusic();

// Runs in the exit chain at every end of the program: silences the player and takes its handler
// off the tick.
void MusicExitProc();

// The tick handler: sequences the tune, one step per tick.
void MusicTimerTick();
// True while the handler has nothing to do at the next ticks: no tune is armed and no note or
// rest is being counted down. The host may let its ticks sleep then (PlayMusic tells it when a
// tune comes).
bool MusicIdle();

// The machine's state of the player (with the tune and its position inside music.cpp): timer
// divisors of the 84 notes, C of octave 0 first, B of octave 6 (8000 Hz) last; built by
// InitMusic.
extern std::array<std::uint16_t, 84> PitchTable;

// The player's state as the tick sees it, for tests and tools.
struct MusicState {
  std::uint16_t musicPos = 0;  // 1-based next character; 0 idle
  std::uint16_t noteTicks = 0;
  std::uint16_t gapTicks = 0;
  std::uint16_t noteLength = 0;
  std::uint16_t tempo = 0;
  std::uint16_t octave = 0;
  std::uint16_t articulation = 0;
};
MusicState MusicSnapshot();
