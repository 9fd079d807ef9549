// The music-string player. PlayMusic and StopMusic run on the program's thread, MusicTimerTick
// on the host's tick; they share only the atomics below, and the order of the stores arms and
// disarms the player: MusicPos is set last to arm a tune and first to stop one. They, and
// PitchTable, are the machine's state in this layer: the one speaker's player, which the tick
// shares with the program.
#include "music/music.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>

#include "platform/host.h"
#include "platform/runtime.h"

std::array<std::uint16_t, 84> PitchTable{};

namespace {

constexpr std::size_t MaxTuneLength = 255;

std::array<std::atomic<char>, MaxTuneLength> MusicString{};
std::atomic<std::uint16_t> MusicLength{0};
// 1-based index of the next character to read; 0 while idle.
std::atomic<std::uint16_t> MusicPos{0};
// True while MusicTimerTick runs.
std::atomic<bool> TickUnderWay{false};
std::atomic<std::uint16_t> NoteTicks{0};
std::atomic<std::uint16_t> GapTicks{0};
std::atomic<std::uint16_t> NoteLength{4};
std::atomic<std::uint16_t> Tempo{120};
std::atomic<std::uint16_t> Octave{4};
std::atomic<std::uint16_t> Articulation{7};

// Semitone steps of the note letters A to G.
constexpr std::array<int, 7> LetterSteps = {9, 11, 0, 2, 4, 5, 7};

void SpeakerOff() {
  TheHost().SpeakerOff();
}
void SpeakerTone(std::uint16_t divisor) {
  TheHost().SpeakerTone(divisor);
}

// The tick's reading of the tune, from MusicPos on. The tick has the string to itself while it
// reads: PlayMusic writes it only while MusicPos is 0.
class TuneReader {
 public:
  TuneReader()
      : pos_(MusicPos.load(std::memory_order_acquire)),
        length_(MusicLength.load(std::memory_order_relaxed)) {}

  bool AtEnd() const { return pos_ > length_; }
  char Peek() const {
    return AtEnd() ? '\0' : MusicString[pos_ - 1].load(std::memory_order_relaxed);
  }
  char PeekUpper() const {
    const char c = Peek();
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  void Advance() {
    if (!AtEnd()) ++pos_;
  }
  // Stores the position back, unless a StopMusic or PlayMusic came in the meantime.
  void Commit(std::uint16_t armedAt) {
    std::uint16_t expected = armedAt;
    MusicPos.compare_exchange_strong(expected, pos_, std::memory_order_acq_rel);
  }

  // A number: "=" skips text up to and past the next ";" and gives the default; otherwise the
  // decimal digits that follow (none is allowed), taken if they lie in min..max.
  std::uint16_t ReadMusicNumber(std::uint16_t min, std::uint16_t max, std::uint16_t fallback) {
    if (Peek() == '=') {
      Advance();
      while (!AtEnd() && Peek() != ';') Advance();
      Advance();
      return fallback;
    }
    std::uint16_t n = 0;
    while (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
      n = static_cast<std::uint16_t>(10 * n + (Peek() - '0'));
      Advance();
    }
    return (n >= min && n <= max) ? n : fallback;
  }

  // The tick counts of the note or rest just started: its length and dots at the tempo, split
  // into sound and gap by the articulation.
  void StartNoteTime() {
    StartNoteTime(ReadMusicNumber(1, 64, NoteLength.load(std::memory_order_relaxed)));
  }
  void StartNoteTime(std::uint16_t length) {
    double d = length;
    while (Peek() == '.') {
      Advance();
      d *= 0.75;
    }
    const double quotient = std::round(4368.0 / (Tempo.load(std::memory_order_relaxed) * d));
    // The count is kept in 16 bits, as the tune's arithmetic has it; a time too long for any
    // count (a long run of dots) is held at the longest count instead.
    const std::uint16_t ticks =
        quotient < 2147483648.0
            ? static_cast<std::uint16_t>(static_cast<std::uint32_t>(quotient) & 0xFFFF)
            : 0xFFFF;
    const std::uint16_t articulation = Articulation.load(std::memory_order_relaxed);
    const std::uint16_t gap =
        articulation < 8 ? static_cast<std::uint16_t>(((8 - articulation) * ticks) / 8) : 0;
    GapTicks.store(gap, std::memory_order_relaxed);
    NoteTicks.store(static_cast<std::uint16_t>(ticks - gap), std::memory_order_relaxed);
  }

  // A note whose letter is `letter` over the base index, then its "#" or "+", its "-" and its
  // time.
  void PlayNote(char letter, int base) {
    int index = base + (letter >= 'A' && letter <= 'G' ? LetterSteps[letter - 'A'] : 0);
    if (Peek() == '#' || Peek() == '+') {
      Advance();
      if (index < 83) ++index;
    }
    if (Peek() == '-') {
      Advance();
      if (index > 0) --index;
    }
    SpeakerTone(PitchTable[index]);
    StartNoteTime();
  }

  // Acts on the command letter just read; true when it sounded or rested, which ends the tick.
  bool Command(char command) {
    const int octaveBase = 12 * Octave.load(std::memory_order_relaxed);
    switch (command) {
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'E':
      case 'F':
      case 'G':
        PlayNote(command, octaveBase);
        return true;
      case '>':
      case '<': {
        int base = octaveBase;
        char next = command;
        if (next == '>') {
          if (base <= 71) base += 12;
          next = TakeUpper();
        }
        if (next == '<') {
          if (base >= 12) base -= 12;
          next = TakeUpper();
        }
        PlayNote(next, base);
        return true;
      }
      case 'N': {
        SpeakerOff();
        const std::uint16_t number = ReadMusicNumber(1, 84, 0);
        if (number >= 1 && number <= 84) SpeakerTone(PitchTable[number - 1]);
        // A numbered note takes no length of its own, only dots.
        StartNoteTime(NoteLength.load(std::memory_order_relaxed));
        return true;
      }
      case 'P':
        SpeakerOff();
        StartNoteTime();
        return true;
      case 'O':
        Octave.store(ReadMusicNumber(0, 6, 4), std::memory_order_relaxed);
        return false;
      case 'L':
        NoteLength.store(ReadMusicNumber(1, 64, 4), std::memory_order_relaxed);
        return false;
      case 'T':
        Tempo.store(ReadMusicNumber(32, 255, 120), std::memory_order_relaxed);
        return false;
      case 'M': {
        const char style = TakeUpper();
        if (style == 'L') Articulation.store(8, std::memory_order_relaxed);
        if (style == 'N') Articulation.store(7, std::memory_order_relaxed);
        if (style == 'S') Articulation.store(6, std::memory_order_relaxed);
        return false;
      }
      case 'X':
        while (!AtEnd() && Peek() != ';') Advance();
        Advance();
        return false;
      default:
        return false;
    }
  }

  // The next character in upper case, consumed; none at the end of the tune.
  char TakeUpper() {
    const char c = PeekUpper();
    Advance();
    return c;
  }

 private:
  std::uint16_t pos_;
  std::uint16_t length_;
};

void BuildPitchTable() {
  const double semitone = std::exp(std::log(2.0) / 12.0);
  double divisor = 1193180.0 / 8000.0;
  for (int n = 83; n >= 0; --n) {
    PitchTable[n] = static_cast<std::uint16_t>(std::round(divisor));
    divisor *= semitone;
  }
}

}  // namespace

MusicState MusicSnapshot() {
  MusicState state;
  state.musicPos = MusicPos.load(std::memory_order_acquire);
  state.noteTicks = NoteTicks.load(std::memory_order_relaxed);
  state.gapTicks = GapTicks.load(std::memory_order_relaxed);
  state.noteLength = NoteLength.load(std::memory_order_relaxed);
  state.tempo = Tempo.load(std::memory_order_relaxed);
  state.octave = Octave.load(std::memory_order_relaxed);
  state.articulation = Articulation.load(std::memory_order_relaxed);
  return state;
}

void StopMusic() {
  MusicPos.store(0, std::memory_order_seq_cst);
  NoteTicks.store(0, std::memory_order_relaxed);
  GapTicks.store(0, std::memory_order_relaxed);
  // A tick under way on the host's tick thread may have read the tune before it was stopped and
  // still sound its note: the speaker is silenced once that tick is over. A tick that starts
  // later sees the tune stopped.
  while (TickUnderWay.load(std::memory_order_seq_cst)) std::this_thread::yield();
  SpeakerOff();
}

void PlayMusic(std::string_view tune) {
  StopMusic();
  if (tune.size() > MaxTuneLength) tune = tune.substr(0, MaxTuneLength);
  for (std::size_t i = 0; i < tune.size(); ++i) {
    MusicString[i].store(tune[i], std::memory_order_relaxed);
  }
  MusicLength.store(static_cast<std::uint16_t>(tune.size()), std::memory_order_relaxed);
  NoteLength.store(4, std::memory_order_relaxed);
  Tempo.store(120, std::memory_order_relaxed);
  Octave.store(4, std::memory_order_relaxed);
  Articulation.store(7, std::memory_order_relaxed);
  MusicPos.store(1, std::memory_order_release);
  // Armed first: a host whose ticks sleep while the player is idle finds it busy when told.
  TheHost().MusicStarted(tune);
}

namespace {

void PlayOneTick() {
  const std::uint16_t noteTicks = NoteTicks.load(std::memory_order_relaxed);
  if (noteTicks > 0) {
    NoteTicks.store(noteTicks - 1, std::memory_order_relaxed);
    if (noteTicks - 1 > 0) return;
  }
  const std::uint16_t gapTicks = GapTicks.load(std::memory_order_relaxed);
  if (gapTicks > 0) {
    NoteTicks.store(gapTicks, std::memory_order_relaxed);
    GapTicks.store(0, std::memory_order_relaxed);
    SpeakerOff();
    return;
  }
  const std::uint16_t armedAt = MusicPos.load(std::memory_order_seq_cst);
  if (armedAt == 0) return;
  TuneReader reader;
  if (reader.AtEnd()) {
    std::uint16_t expected = armedAt;
    if (MusicPos.compare_exchange_strong(expected, 0, std::memory_order_acq_rel)) SpeakerOff();
    return;
  }
  while (!reader.AtEnd()) {
    const char command = reader.TakeUpper();
    if (reader.Command(command)) break;
  }
  reader.Commit(armedAt);
}

}  // namespace

void MusicTimerTick() {
  TickUnderWay.store(true, std::memory_order_seq_cst);
  PlayOneTick();
  TickUnderWay.store(false, std::memory_order_release);
}

bool MusicIdle() {
  return MusicPos.load(std::memory_order_acquire) == 0 &&
         NoteTicks.load(std::memory_order_relaxed) == 0 &&
         GapTicks.load(std::memory_order_relaxed) == 0;
}

void InitMusic() {
  BuildPitchTable();
  StopMusic();
  TheHost().SetTickHandler(MusicTimerTick);
  TheHost().SetTickIdleTest(MusicIdle);
  AddExitProc(MusicExitProc);
}

void MusicExitProc() {
  StopMusic();
  TheHost().SetTickHandler(nullptr);
}
