// The linking order of the drivers and fonts.
#include "platform/linked.h"

#include "platform/drivers.h"
#include "platform/graphics.h"
#include "platform/stroke_font.h"

// LinkGraphicsItems walks this table from top to bottom and passes each image to the registration
// call its flag selects, so row order decides which failure is reported.
const std::array<LinkedItem, 13> LinkedItems = {{
    {false, &CgaDriverImage, "CGA"},
    {false, &EgaVgaDriverImage, "EGA/VGA"},
    {false, &HercDriverImage, "Herc"},
    {false, &AttDriverImage, "AT&T"},
    {false, &Pc3270DriverImage, "PC 3270"},
    {true, &GothicFontImage, "Gothic"},
    {true, &SansSerifFontImage, "SansSerif"},
    {true, &SmallFontImage, "Small"},
    {true, &TriplexFontImage, "Triplex"},
    {true, &BoldFontImage, "Bold"},
    {true, &ScriFontImage, "Scri"},
    {true, &LcomFontImage, "Lcom"},
    {true, &TscrFontImage, "Tscr"},
}};

const char* LinkGraphicsItems() {
  for (const LinkedItem& item : LinkedItems) {
    const int result = item.isFont ? RegisterBGIfont(item.image) : RegisterBGIdriver(item.image);
    // Only a negative result is a failure; items registered before it are not undone here, and
    // later ones are not tried.
    if (result < 0) return item.name;
  }
  return nullptr;
}
