// What a host last showed: when the picture to show differs from it, and the picture composed with
// the cursor; and which of the speaker's sources sound, for the changes a host records.
#include "platform/hosting/presented_picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/hosting/speaker_sounding.h"

namespace {

// Checks when a host has to present again and what it then presents. The picture tests keep
// screen, cursor and pointer position together, ask whether they differ from what was last shown,
// compose them and record them as shown. Composing and recording are separate steps, so a picture
// still in the making never replaces the recorded one. The last test covers a smaller record,
// which of the speaker's sources are sounding.
struct Shown {
  std::unique_ptr<Framebuffer> screen = std::make_unique<Framebuffer>();
  CursorOverlay cursor;
  int x = 100;
  int y = 100;
};

TEST(PresentedPicture, ChangesWhenThePictureShownWouldDiffer) {
  struct Case {
    const char* what;
    std::function<void(Shown&)> change;
    bool changed;
  };
  // Each case alters a state that has just been recorded. The change counter alone does not
  // decide: raised by 2 over equal pixels, it must still give false.
  const Case cases[] = {
      {"nothing", [](Shown&) {}, false},
      {"a pixel",
       [](Shown& s) {
         // Writing straight into the pixels does not move the counter, so the case raises it by
         // hand.
         s.screen->pixels[5] = 3;
         ++s.screen->changes;
       },
       true},
      {"pixels changed and changed back", [](Shown& s) { s.screen->changes += 2; }, false},
      {"the palette", [](Shown& s) { s.screen->palette[15] = 46; }, true},
      {"the cursor's shape", [](Shown& s) { s.cursor.shape[20] = 0x8000; }, true},
      {"the cursor hidden", [](Shown& s) { s.cursor.visible = false; }, true},
      {"the pointer under the cursor", [](Shown& s) { ++s.x; }, true},
  };
  for (const Case& c : cases) {
    Shown shown;
    shown.cursor.visible = true;
    PresentedPicture picture;
    // Nothing has been shown yet, so even an untouched screen counts as changed.
    EXPECT_TRUE(picture.Changed(*shown.screen, shown.cursor, shown.x, shown.y)) << c.what;
    picture.Compose(*shown.screen, shown.cursor, shown.x, shown.y);
    picture.Shown(*shown.screen, shown.cursor, shown.x, shown.y);
    c.change(shown);
    EXPECT_EQ(picture.Changed(*shown.screen, shown.cursor, shown.x, shown.y), c.changed) << c.what;
    // Without a record the answer is true again, even in the case that altered nothing.
    picture.Forget();
    EXPECT_TRUE(picture.Changed(*shown.screen, shown.cursor, shown.x, shown.y)) << c.what;
  }
  // With the cursor hidden, the pointer's moves change nothing.
  Shown shown;
  PresentedPicture picture;
  picture.Shown(*shown.screen, shown.cursor, shown.x, shown.y);
  EXPECT_FALSE(picture.Changed(*shown.screen, shown.cursor, shown.x + 5, shown.y));
}

TEST(PresentedPicture, ComposesTheCursorOverACopyAndKeepsWhatWasShown) {
  Shown shown;
  shown.screen->pixels.fill(4);
  // Black (screen 0, cursor 0) at the hot spot, colour 15 beside it.
  shown.cursor.visible = true;
  // Word 0 masks the screen in the cursor's top row and word 16 is drawn over it, leftmost pixel
  // in the highest bit. 0x3FFF clears columns 10 and 11, 0x4000 sets only column 11, and column 12
  // keeps the screen's 4.
  shown.cursor.shape[0] = 0x3FFF;
  shown.cursor.shape[16] = 0x4000;
  PresentedPicture picture;
  const ScreenIndices& composed = picture.Compose(*shown.screen, shown.cursor, 10, 20);
  EXPECT_EQ(composed[20 * ScreenWidth + 10], 0);
  EXPECT_EQ(composed[20 * ScreenWidth + 11], 15);
  EXPECT_EQ(composed[20 * ScreenWidth + 12], 4);
  EXPECT_EQ(shown.screen->pixels[20 * ScreenWidth + 10], 4);
  EXPECT_FALSE(picture.Any());
  picture.Shown(*shown.screen, shown.cursor, 10, 20);
  ASSERT_TRUE(picture.Any());
  EXPECT_EQ(picture.Picture()[20 * ScreenWidth + 11], 15);
  // The next picture is made apart from the one shown.
  picture.Compose(*shown.screen, shown.cursor, 30, 20);
  EXPECT_EQ(picture.Picture()[20 * ScreenWidth + 11], 15);
  EXPECT_EQ(picture.Picture()[20 * ScreenWidth + 31], 4);
}

TEST(SpeakerSounding, AStopIsAChangeOnlyAfterAStart) {
  SpeakerSounding sounding;
  EXPECT_FALSE(sounding.Stopped(SpeakerSource::Tone));
  sounding.Started(SpeakerSource::Tone);
  // Starts are not counted: one stop ends the tone, and the next stop reports no change.
  sounding.Started(SpeakerSource::Tone);
  EXPECT_FALSE(sounding.Stopped(SpeakerSource::Music));
  EXPECT_TRUE(sounding.Stopped(SpeakerSource::Tone));
  EXPECT_FALSE(sounding.Stopped(SpeakerSource::Tone));
  sounding.Started(SpeakerSource::Music);
  EXPECT_TRUE(sounding.Stopped(SpeakerSource::Music));
}

}  // namespace
