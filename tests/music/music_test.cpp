// The music-string player, driven tick by tick: what the speaker is told at every tick.
#include "music/music.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/runtime.h"
#include "speaker_host.h"

namespace {

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHost(&host_);
    InitMusic();
    host_.events.clear();
  }
  void TearDown() override {
    StopMusic();
    SetHost(nullptr);
  }

  // Plays the tune from its first tick until the player is idle, and three ticks more.
  std::string Timeline(std::string_view tune) {
    PlayMusic(tune);
    return Run();
  }

  // The speaker's events tick by tick from the next tick on, as "1 tone 1126, 9 off", with
  // "idle N" after the tick that left the player idle; whatever the speaker hears in the three
  // ticks after that follows it.
  std::string Run() {
    host_.events.clear();
    std::vector<std::string> lines;
    long idleAt = 0;
    for (long tick = 1; tick <= 70000 && (idleAt == 0 || tick <= idleAt + 3); ++tick) {
      host_.tick = tick;
      MusicTimerTick();
      for (const SpeakerEvent& event : host_.events) {
        lines.push_back(std::to_string(event.tick) +
                        (event.divisor == 0 ? " off" : " tone " + std::to_string(event.divisor)));
      }
      host_.events.clear();
      if (idleAt == 0 && MusicSnapshot().musicPos == 0) {
        idleAt = tick;
        lines.push_back("idle " + std::to_string(tick));
      }
    }
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : ", ") + line;
    return text;
  }

  // Only the divisors the tune sounds, in order.
  std::string Tones(std::string_view tune) {
    PlayMusic(tune);
    host_.events.clear();
    std::string text;
    for (long tick = 1; tick <= 70000 && MusicSnapshot().musicPos != 0; ++tick) {
      MusicTimerTick();
      for (const SpeakerEvent& event : host_.events) {
        if (event.divisor != 0) text += (text.empty() ? "" : " ") + std::to_string(event.divisor);
      }
      host_.events.clear();
    }
    return text;
  }

  SpeakerHost host_;
};

struct TimelineCase {
  const char* tune;
  const char* timeline;
};

void ExpectTimelines(const std::vector<TimelineCase>& cases,
                     const std::function<std::string(std::string_view)>& play) {
  for (const TimelineCase& c : cases) EXPECT_EQ(play(c.tune), c.timeline) << '"' << c.tune << '"';
}

TEST_F(MusicTest, PitchTableHoldsTheDivisorOfEveryNote) {
  for (int n = 0; n < 84; ++n) {
    const double divisor = 149.1475 * std::pow(2.0, (83 - n) / 12.0);
    EXPECT_EQ(PitchTable[n], static_cast<int>(std::floor(divisor + 0.5))) << "note " << n;
  }
  const std::vector<std::pair<int, int>> rows = {{0, 18019}, {12, 9010}, {48, 1126},
                                                 {57, 670},  {72, 282},  {83, 149}};
  for (const auto& [index, divisor] : rows) EXPECT_EQ(PitchTable[index], divisor) << index;
}

TEST_F(MusicTest, NotesLastTheirLengthAtTheTempoSplitByTheArticulation) {
  ExpectTimelines(
      {
          // A quarter at tempo 120 is 9 ticks: 8 heard and 1 of gap, and the next note is read in
          // the tick the gap ends.
          {"c", "1 tone 1126, 9 off, 10 off, idle 10"},
          {"cd", "1 tone 1126, 9 off, 10 tone 1003, 18 off, 19 off, idle 19"},
          {"c d", "1 tone 1126, 9 off, 10 tone 1003, 18 off, 19 off, idle 19"},
          {"msc", "1 tone 1126, 8 off, 10 off, idle 10"},
          {"mlc", "1 tone 1126, 10 off, idle 10"},
          {"mlmnc", "1 tone 1126, 9 off, 10 off, idle 10"},
          {"msmbc", "1 tone 1126, 8 off, 10 off, idle 10"},
          {"msmfc", "1 tone 1126, 8 off, 10 off, idle 10"},
          // An eighth is 5 ticks, too short for a gap unless staccato; dots make it longer.
          {"l8c", "1 tone 1126, 6 off, idle 6"},
          {"msl8c", "1 tone 1126, 5 off, 6 off, idle 6"},
          {"l8c.", "1 tone 1126, 7 off, idle 7"},
          {"c8.", "1 tone 1126, 7 off, idle 7"},
          {"c..", "1 tone 1126, 15 off, 17 off, idle 17"},
          {"l1c", "1 tone 1126, 33 off, 37 off, idle 37"},
          // A length after the note is for that note only.
          {"l2c4c", "1 tone 1126, 9 off, 10 tone 1126, 26 off, 28 off, idle 28"},
          {"t90l16c", "1 tone 1126, 4 off, idle 4"},
          {"t32c", "1 tone 1126, 31 off, 35 off, idle 35"},
          {"t255c", "1 tone 1126, 5 off, idle 5"},
          {"l64c", "1 tone 1126, 2 off, idle 2"},
          // A note whose time rounds to no tick lasts one.
          {"t255l64cd", "1 tone 1126, 2 tone 1003, 3 off, idle 3"},
          // 76522 ticks kept in 16 bits: 10986, 1373 of them the gap.
          {"t32l1c......................", "1 tone 1126, 9614 off, 10987 off, idle 10987"},
      },
      [this](std::string_view tune) { return Timeline(tune); });
}

TEST_F(MusicTest, NotesSoundTheirPitchInTheOctave) {
  ExpectTimelines(
      {
          {"c", "1126"},
          {"CDEFGAB", "1126 1003 894 844 752 670 597"},
          {"o0c o1c o3c", "18019 9010 2252"},
          {"c# c+ c- c#-", "1063 1063 1193 1126"},
          // Sharps and flats stop at the ends of the table.
          {"o6b#", "149"},
          {"o6b#-", "158"},
          {"o0c-", "18019"},
          {"o0c#-", "18019"},
          // ">" and "<" shift one note by an octave when there is one to go to.
          {"o4>cc", "563 1126"},
          {"o5>c", "282"},
          {"o6>c", "282"},
          {"o4>b#", "282"},
          {"o6>b#", "149"},
          {"o4<c", "2252"},
          {"o1<c", "18019"},
          {"o0<c", "18019"},
          {"o4><c", "1126"},
          {"o6><c", "563"},
          // A shift before anything but a letter plays the C of the shifted octave and consumes
          // that character.
          {"o4>#c", "563 1126"},
          {"o4>>c", "563 1126"},
          {"o4<<c", "2252 1126"},
          {"o4>", "563"},
      },
      [this](std::string_view tune) { return Tones(tune); });
}

TEST_F(MusicTest, NumbersOutOfRangeOrMissingGiveTheDefault) {
  ExpectTimelines(
      {
          {"o2o7c", "1126"},
          {"o2oc", "18019"},
          {"o2o=x;c", "1126"},
          {"o6O0c", "18019"},
          {"o65542c", "282"},  // 65542 is 6 in 16 bits
      },
      [this](std::string_view tune) { return Tones(tune); });
  ExpectTimelines(
      {
          // The quarter at tempo 120, "1 tone 1126, 9 off, 10 off", is what every default gives.
          {"l8l0c", "1 tone 1126, 9 off, 10 off, idle 10"},
          {"l8l65c", "1 tone 1126, 9 off, 10 off, idle 10"},
          {"l8lc", "1 tone 1126, 9 off, 10 off, idle 10"},
          {"l8c0", "1 tone 1126, 6 off, idle 6"},
          {"l65537c", "1 tone 1126, 33 off, 37 off, idle 37"},
          {"t60t20c", "1 tone 1126, 9 off, 10 off, idle 10"},
          {"t60t31c", "1 tone 1126, 9 off, 10 off, idle 10"},
          {"t60t256c", "1 tone 1126, 9 off, 10 off, idle 10"},
          {"t60tc", "1 tone 1126, 9 off, 10 off, idle 10"},
          {"t65568c", "1 tone 1126, 31 off, 35 off, idle 35"},
          // "=" skips its text through the ";", or to the end of the tune.
          {"t60t=anything;c", "1 tone 1126, 9 off, 10 off, idle 10"},
          {"c=d;e", "1 tone 1126, 9 off, 10 tone 894, 18 off, 19 off, idle 19"},
          {"t=abc", "2 off, idle 2"},
      },
      [this](std::string_view tune) { return Timeline(tune); });
}

TEST_F(MusicTest, RestsNumberedNotesAndSkippedText) {
  ExpectTimelines(
      {
          {"", "1 off, idle 1"},
          {"p", "1 off, 9 off, 10 off, idle 10"},
          {"l8p", "1 off, 6 off, idle 6"},
          {"p16", "1 off, 3 off, idle 3"},
          {"p16.", "1 off, 4 off, idle 4"},
          {"pc", "1 off, 9 off, 10 tone 1126, 18 off, 19 off, idle 19"},
          {"n0", "1 off, 9 off, 10 off, idle 10"},
          {"n85", "1 off, 9 off, 10 off, idle 10"},
          {"n1", "1 off, 1 tone 18019, 9 off, 10 off, idle 10"},
          {"n84", "1 off, 1 tone 149, 9 off, 10 off, idle 10"},
          {"l8n49", "1 off, 1 tone 1126, 6 off, idle 6"},
          {"n49.", "1 off, 1 tone 1126, 12 off, 13 off, idle 13"},
          // A numbered note takes the current length: digits after its "=" text are no length.
          {"n=;8c", "1 off, 9 off, 10 tone 1126, 18 off, 19 off, idle 19"},
          {"xcde;f", "1 tone 844, 9 off, 10 off, idle 10"},
          {"xcde", "2 off, idle 2"},
          {"!?,c", "1 tone 1126, 9 off, 10 off, idle 10"},
          // Commands after the last note are read when it ends; the tune ends at the next tick.
          {"c o5", "1 tone 1126, 9 off, 11 off, idle 11"},
          {"cm", "1 tone 1126, 9 off, 11 off, idle 11"},
      },
      [this](std::string_view tune) { return Timeline(tune); });
}

TEST_F(MusicTest, TuneIsCutAfter255Characters) {
  const std::string tune = std::string(254, ' ') + "cd";
  EXPECT_EQ(Tones(tune), "1126");
  ASSERT_GT(host_.tunesStarted, 0);
  EXPECT_EQ(host_.lastTuneStarted, tune.substr(0, 255));
}

TEST_F(MusicTest, ShorterTuneReadsNothingOfTheOneBefore) {
  EXPECT_EQ(Tones("cdefgab"), "1126 1003 894 844 752 670 597");
  EXPECT_EQ(Tones("e"), "894");
}

TEST_F(MusicTest, PlayMusicArmsWithTheDefaultsAndReplacesATuneAtOnce) {
  PlayMusic("o2l8t200msc");
  host_.tick = 1;
  MusicTimerTick();
  MusicTimerTick();
  ASSERT_EQ(host_.events.size(), 2u);  // the off of PlayMusic, then the C of octave 2
  EXPECT_EQ(host_.events[1].divisor, 4505);
  host_.events.clear();

  PlayMusic("c");
  ASSERT_EQ(host_.events.size(), 1u);
  EXPECT_EQ(host_.events[0].divisor, 0);
  const MusicState state = MusicSnapshot();
  EXPECT_EQ(state.musicPos, 1);
  EXPECT_EQ(state.noteTicks, 0);
  EXPECT_EQ(state.gapTicks, 0);
  EXPECT_EQ(state.noteLength, 4);
  EXPECT_EQ(state.tempo, 120);
  EXPECT_EQ(state.octave, 4);
  EXPECT_EQ(state.articulation, 7);
  EXPECT_EQ(Run(), "1 tone 1126, 9 off, 10 off, idle 10");
}

TEST_F(MusicTest, StopMusicSilencesANoteAndItsGap) {
  PlayMusic("cdef");
  for (int tick = 0; tick < 3; ++tick) MusicTimerTick();
  host_.events.clear();
  StopMusic();
  ASSERT_EQ(host_.events.size(), 1u);
  EXPECT_EQ(host_.events[0].divisor, 0);
  EXPECT_EQ(MusicSnapshot().musicPos, 0);
  EXPECT_EQ(Run(), "idle 1");
}

TEST_F(MusicTest, InitMusicInstallsTheTickAndTheExitProcedureTakesItOff) {
  EXPECT_EQ(host_.tickHandler, &MusicTimerTick);
  PlayMusic("c");
  MusicTimerTick();
  host_.events.clear();
  const int changes = host_.tickHandlerChanges;
  MusicExitProc();
  EXPECT_EQ(host_.tickHandler, nullptr);
  EXPECT_EQ(host_.tickHandlerChanges, changes + 1);
  ASSERT_EQ(host_.events.size(), 1u);
  EXPECT_EQ(host_.events[0].divisor, 0);
  EXPECT_EQ(MusicSnapshot().musicPos, 0);
}

// A speaker that keeps the tick thread inside its note until the test lets it go on, and records
// the note only then, as the sound device would hear it.
class SlowSpeakerHost : public SpeakerHost {
 public:
  void SpeakerTone(int divisor) override {
    inTone = true;
    while (!letGo) std::this_thread::yield();
    std::lock_guard lock(mutex);
    heard.push_back(divisor);
  }
  void SpeakerOff() override {
    std::lock_guard lock(mutex);
    heard.push_back(0);
  }
  std::atomic<bool> inTone{false};
  std::atomic<bool> letGo{false};
  std::mutex mutex;
  std::vector<int> heard;
};

TEST(MusicThreads, StopMusicSilencesTheNoteOfATickThatWasUnderWay) {
  SlowSpeakerHost host;
  SetHost(&host);
  InitMusic();
  host.heard.clear();
  PlayMusic("c");
  std::thread tick(MusicTimerTick);
  while (!host.inTone) std::this_thread::yield();
  // The tick has read the tune and is sounding its note as the program stops the music.
  std::thread stop(StopMusic);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  host.letGo = true;
  tick.join();
  stop.join();
  ASSERT_EQ(host.heard.size(), 3u);
  EXPECT_NE(host.heard[1], 0);
  EXPECT_EQ(host.heard.back(), 0) << "the speaker was left sounding";
  EXPECT_EQ(MusicSnapshot().musicPos, 0);
  SetHost(nullptr);
}

}  // namespace
