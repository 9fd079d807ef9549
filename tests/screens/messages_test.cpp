// The prompt and notice lines: the band repainted, the text where and how it is written, and the
// notice of a found code.
#include "screens/messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless/headless_host.h"
#include "platform/runtime.h"
#include "screens/colours.h"
#include "support/graphics.h"

namespace {

using Pixels = std::array<std::uint8_t, ScreenWidth * ScreenHeight>;

// One row of expectations for a message line. Both lines are called through `show`, so each test
// runs the same checks on either. Rows `top` to `bottom` are inclusive.
struct Band {
  const char* name;
  std::function<void(std::string_view)> show;
  int top, bottom, colour;
  // Where the text goes and how it is drawn.
  int textY, textColour, font, size;
};

// The user font is known only once graphics are open.
std::vector<Band> Bands() {
  return {
      {"prompt", ShowPrompt, 0, 19, 11, 8, 8, SmallFont, 6},
      {"notice", ShowNotice, 440, 479, 7, 448, 12, FontNumber(UserFont::FontScri), 4},
  };
}

class MessageLineTest : public ::testing::Test {
 protected:
  // Graphics opened first, so that the host's trace sees every text drawn afterwards. The screen
  // starts in a colour that neither band uses.
  void SetUp() override {
    OpenTestGraphics();
    InstallFonts();
    SetGamePalette();
    host = std::make_unique<HeadlessHost>(TimeOfDay{12, 0, 0, 0}, 1, &trace);
    SetHost(host.get());
    FilledBar(0, 0, 639, 479, 3);
  }
  void TearDown() override {
    // The fixture destroys the host only after TearDown, so the global pointer is cleared while
    // the host still exists.
    SetTextListener(nullptr);
    SetHost(nullptr);
  }

  // The last text drawn, without its time: the trace line `0 text 319 8 8 "Hi"` gives `text 319 8
  // 8 "Hi"`. It is empty if nothing was drawn. The search is for " text ", so a message holding
  // that word between blanks would mislead it.
  std::string LastText() const {
    const std::string events = trace.str();
    const auto at = events.rfind(" text ");
    if (at == std::string::npos) return "";
    return events.substr(at + 1, events.find('\n', at) - at - 1);
  }

  // Declared before the host, which is given its address: members are destroyed in reverse order,
  // so the stream outlives the host.
  std::ostringstream trace;
  std::unique_ptr<HeadlessHost> host;
};

// Pixels of rows top to bottom that are not `colour`.
int CountOtherThan(int top, int bottom, int colour) {
  int count = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) count += TheScreen().At(x, y) != colour;
  }
  return count;
}

TEST_F(MessageLineTest, AnEmptyTextLeavesTheWholeBandBlank) {
  for (const Band& band : Bands()) {
    // Repainted for each band, or what the previous band drew would count as a change outside this
    // one.
    FilledBar(0, 0, 639, 479, 3);
    // A text goes first so that the empty one has something to wipe.
    band.show("Wait please...");
    band.show("");
    EXPECT_EQ(CountOtherThan(band.top, band.bottom, band.colour), 0) << band.name;
    // The rest of the screen: rows 20 to 479 for the prompt, 0 to 439 for the notice.
    EXPECT_EQ(CountOtherThan(band.top == 0 ? 20 : 0, band.top == 0 ? 479 : 439, 3), 0)
        << band.name << ": outside the band";
  }
}

TEST_F(MessageLineTest, ATextIsCentredInItsBandInItsColourAndStyleWhichStaySet) {
  for (const Band& band : Bands()) {
    band.show("Enter secret code");
    EXPECT_EQ(LastText(), "text 319 " + std::to_string(band.textY) + " " +
                              std::to_string(band.textColour) + " \"Enter secret code\"")
        << band.name;
    // The smallest box around the pixels in the text's colour. This works because each band's text
    // colour differs from its fill: 8 on 11, 12 on 7.
    const Box ink = [&] {
      Box box;
      for (int y = band.top; y <= band.bottom; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
          if (TheScreen().At(x, y) != band.textColour) continue;
          box.left = std::min(box.left, x);
          box.right = std::max(box.right, x);
          box.top = std::min(box.top, y);
          box.bottom = std::max(box.bottom, y);
        }
      }
      return box;
    }();
    ASSERT_FALSE(ink.Empty()) << band.name;
    // The ink of the outer letters need not fill their cells evenly, so its middle may be up to 3
    // pixels off 319.
    EXPECT_NEAR((ink.left + ink.right) / 2, 319, 3) << band.name << " " << ink.Text();

    const DrawState& state = TheDrawState();
    EXPECT_EQ(state.fillColour, band.colour) << band.name;
    EXPECT_EQ(state.colour, band.textColour) << band.name;
    EXPECT_EQ(state.text.font, band.font) << band.name;
    EXPECT_EQ(state.text.size, band.size) << band.name;
    EXPECT_EQ(state.text.direction, HorizDir) << band.name;
    EXPECT_EQ(state.text.horizontal, CenterText) << band.name;
    EXPECT_EQ(state.text.vertical, CenterText) << band.name;
  }
}

TEST_F(MessageLineTest, ANewTextFullyHidesALongerOneAndStaysInsideItsBand) {
  for (const Band& band : Bands()) {
    // The band as a short text alone leaves it.
    FilledBar(0, 0, 639, 479, 3);
    band.show("Wait please...");
    // A copy, since the screen itself is drawn over below.
    const Pixels alone = TheScreen().pixels;

    FilledBar(0, 0, 639, 479, 3);
    band.show("There is not a possible code !! This level is too hard for you");
    band.show("Wait please...");
    // The whole screen is compared, so any remnant of the longer text, inside the band or out,
    // fails here.
    EXPECT_EQ(TheScreen().pixels, alone) << band.name;
    EXPECT_EQ(CountOtherThan(band.top == 0 ? 20 : 0, band.top == 0 ? 479 : 439, 3), 0)
        << band.name << ": outside the band";
  }
}

TEST_F(MessageLineTest, FoundInCountsAttemptsWithTheSingularForOne) {
  struct Case {
    int attempts;
    const char* text;
  };
  const Case cases[] = {
      {1, "Found in 1 attemtp"},
      {2, "Found in 2 attempts"},
      {24, "Found in 24 attempts"},
  };
  for (const Case& c : cases) {
    ShowFoundIn(static_cast<std::int8_t>(c.attempts));
    // The place and colour are those of the notice row in Bands, so this count is expected on the
    // notice line.
    EXPECT_EQ(LastText(), std::string("text 319 448 12 \"") + c.text + "\"");
  }
}

}  // namespace
