// Linking the drivers and fonts, opening graphics, and the failures on the way.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/drivers.h"
#include "platform/graphics.h"
#include "platform/linked.h"
#include "platform/stroke_font.h"

namespace {

// Takes the graphics library from installing font names, through linking drivers and fonts, to
// opening the screen, and checks what each step reports when it fails. The library's state
// outlives a test, so each test resets it first. Font names must be installed before linking,
// because a font whose name is not in the table is refused. The numbers 5 to 8 follow the order of
// installation, not that of linking, where Bold comes before Scri.
void InstallTheUserFonts() {
  EXPECT_EQ(InstallUserFont("scri"), 5);
  EXPECT_EQ(InstallUserFont("bold"), 6);
  EXPECT_EQ(InstallUserFont("lcom"), 7);
  EXPECT_EQ(InstallUserFont("tscr"), 8);
}

TEST(GraphicsSetup, LinksTheDriversThenTheFontsInStartUpOrder) {
  std::vector<std::string> names;
  for (const LinkedItem& item : LinkedItems) names.push_back(item.name);
  EXPECT_EQ(names, (std::vector<std::string>{"CGA", "EGA/VGA", "Herc", "AT&T", "PC 3270", "Gothic",
                                             "SansSerif", "Small", "Triplex", "Bold", "Scri",
                                             "Lcom", "Tscr"}));
  ResetGraphicsLibrary();
  InstallTheUserFonts();
  // A name already in the table, here in other case, gets its old number 5 instead of a new 9.
  EXPECT_EQ(InstallUserFont("SCRI"), 5);
  EXPECT_EQ(LinkGraphicsItems(), nullptr);
  int driver = Detect;
  int mode = 0;
  InitGraph(driver, mode, "");
  EXPECT_EQ(GraphResult(), GrOk);
  EXPECT_EQ(driver, Vga);
  EXPECT_EQ(mode, VgaHi);
  EXPECT_TRUE(GraphicsOpen());
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 479);
  CloseGraph();
  EXPECT_FALSE(GraphicsOpen());
}

TEST(GraphicsSetup, TheNthRegistrationFailsOnRequestAndStopsTheLinking) {
  // n counts from 1 and the list from 0: n = 6 fails at LinkedItems[5], Gothic, the first font.
  for (int n = 1; n <= static_cast<int>(LinkedItems.size()); ++n) {
    ResetGraphicsLibrary();
    InstallTheUserFonts();
    FailNthRegistration(n);
    const char* failed = LinkGraphicsItems();
    ASSERT_NE(failed, nullptr);
    EXPECT_STREQ(failed, LinkedItems[n - 1].name);
    // Read once and kept, because the reading itself sets the result back to GrOk.
    const int code = GraphResult();
    EXPECT_LT(code, 0);
    EXPECT_EQ(GraphErrorMsg(code),
              LinkedItems[n - 1].isFont ? "Not a valid font image" : "Not a valid driver image");
    EXPECT_EQ(GraphResult(), GrOk) << "reading the result resets it";
  }
  // With the third driver failing, neither the fonts nor the screen are there.
  ResetGraphicsLibrary();
  FailNthRegistration(2);
  EXPECT_STREQ(LinkGraphicsItems(), "EGA/VGA");
  int driver = Detect;
  int mode = 0;
  InitGraph(driver, mode, "");
  EXPECT_EQ(GraphResult(), GrDriverNotLinked);
  EXPECT_FALSE(GraphicsOpen());
  EXPECT_EQ(GraphErrorMsg(GrDriverNotLinked), "EGA/VGA driver not linked into the program");
}

TEST(GraphicsSetup, RefusesImagesThatAreNotValid) {
  ResetGraphicsLibrary();
  // As long as a real font image, so a check that reads any of its fields stays inside the buffer.
  const std::vector<char> garbage(sizeof(StrokeFontImage), 'x');
  EXPECT_EQ(RegisterBGIdriver(garbage.data()), GrInvalidDriver);
  EXPECT_EQ(RegisterBGIfont(garbage.data()), GrInvalidFont);
  EXPECT_EQ(RegisterBGIfont(nullptr), GrInvalidFont);
  // Spoils a copy, since the shared image must still register further down. Only one glyph count
  // is wrong, so checking the header alone would not catch it.
  StrokeFontImage broken = TriplexFontImage;
  broken.glyphs[10].count = 60000;
  EXPECT_EQ(RegisterBGIfont(&broken), GrInvalidFont);
  // A font of a name that is not in the font table yet.
  EXPECT_EQ(RegisterBGIfont(&ScriFontImage), GrFontNotInstalled);
  EXPECT_EQ(GraphResult(), GrFontNotInstalled);
  EXPECT_EQ(InstallUserFont("scri"), 5);
  // The image refused a moment ago is accepted once its name is installed, and gets the number the
  // installation gave.
  EXPECT_EQ(RegisterBGIfont(&ScriFontImage), 5);
  EXPECT_EQ(RegisterBGIfont(&TriplexFontImage), TriplexFont);
  EXPECT_EQ(RegisterBGIdriver(&EgaVgaDriverImage), EgaVgaAdapter);
  EXPECT_NE(GraphErrorMsg(-99), "");
}

}  // namespace
