// Handing the drivers and fonts to the library, opening and closing graphics, and the errors.
#include <cctype>
#include <cstring>

#include "platform/drivers.h"
#include "platform/graphics_library.h"
#include "platform/host.h"

// Everything here works on the one GraphicsLibrary object behind Library(). The order of calls
// matters: the EGA/VGA driver has to be registered before InitGraph will open the screen, and a
// font that is not a standard one needs its name installed before its image is registered. A
// failure leaves its code in the shared error field, where it stays until GraphResult takes it or
// a later call overwrites it.
const DriverImage CgaDriverImage = {{'V', 'K', 'D', 'V'}, "CGA", CgaAdapter};
const DriverImage EgaVgaDriverImage = {{'V', 'K', 'D', 'V'}, "EGAVGA", EgaVgaAdapter};
const DriverImage HercDriverImage = {{'V', 'K', 'D', 'V'}, "HERC", HercAdapter};
const DriverImage AttDriverImage = {{'V', 'K', 'D', 'V'}, "ATT", AttAdapter};
const DriverImage Pc3270DriverImage = {{'V', 'K', 'D', 'V'}, "PC3270", Pc3270Adapter};

namespace {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // toupper is undefined for negative values, which a plain char above 127 may be, hence the
    // casts.
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Counts a registration; true when the test hook makes this one fail.
bool RegistrationFails() {
  GraphicsLibrary& g = Library();
  // Drivers and fonts share this count, which is raised before comparing, so the first
  // registration is number 1.
  return ++g.registrations == g.failRegistration;
}

int Fail(int code) {
  Library().error = code;
  return code;
}

bool ValidFont(const StrokeFontImage& font) {
  if (std::memcmp(font.magic, StrokeFontMagic, 4) != 0) return false;
  // RegisterBGIfont reads the name as a C string, which would run past the array without a
  // terminator.
  if (std::memchr(font.name, '\0', sizeof font.name) == nullptr) return false;
  if (font.capHeight <= 0 || font.naturalCapPixels <= 0 || font.points == nullptr) return false;
  for (const StrokeGlyph& glyph : font.glyphs) {
    // The sum is one past the glyph's last point: with 100 points, first 90 and count 10 pass,
    // first 95 and count 10 do not.
    if (glyph.left > glyph.right || glyph.first + glyph.count > font.pointCount) return false;
  }
  return true;
}

}  // namespace

int RegisterBGIdriver(const void* image) {
  if (RegistrationFails() || image == nullptr) return Fail(GrInvalidDriver);
  const auto* driver = static_cast<const DriverImage*>(image);
  if (std::memcmp(driver->magic, DriverMagic, 4) != 0 || driver->adapter < CgaAdapter ||
      driver->adapter > Pc3270Adapter) {
    return Fail(GrInvalidDriver);
  }
  // The other drivers are accepted too, but only this one lets InitGraph succeed.
  if (driver->adapter == EgaVgaAdapter) Library().egaVgaLinked = true;
  return driver->adapter;
}

int InstallUserFont(const char* name) {
  GraphicsLibrary& g = Library();
  for (std::size_t i = 0; i < g.userFontNames.size(); ++i) {
    // Installing a name again gives its old number, even when the table is full.
    if (SameName(g.userFontNames[i], name)) return FirstUserFont + static_cast<int>(i);
  }
  if (FirstUserFont + static_cast<int>(g.userFontNames.size()) >= MaxFonts) {
    return Fail(GrTooManyFonts);
  }
  g.userFontNames.emplace_back(name);
  return FirstUserFont + static_cast<int>(g.userFontNames.size()) - 1;
}

int RegisterBGIfont(const void* image) {
  if (RegistrationFails() || image == nullptr) return Fail(GrInvalidFont);
  const auto* font = static_cast<const StrokeFontImage*>(image);
  if (!ValidFont(*font)) return Fail(GrInvalidFont);
  GraphicsLibrary& g = Library();
  static constexpr const char* Standard[] = {"TRIP", "LITT", "SANS", "GOTH"};
  int number = -1;
  for (int i = 0; i < 4; ++i) {
    // The order of Standard fixes the numbers: "SANS", at index 2, becomes TriplexFont + 2.
    if (SameName(Standard[i], font->name)) number = TriplexFont + i;
  }
  // Skipped once a standard name matched, so a user font of the same name cannot take its place.
  for (std::size_t i = 0; i < g.userFontNames.size() && number < 0; ++i) {
    if (SameName(g.userFontNames[i], font->name)) number = FirstUserFont + static_cast<int>(i);
  }
  if (number < 0) return Fail(GrFontNotInstalled);
  // Only the pointer is kept, so the image must outlive its use; registering the font again
  // replaces it.
  g.fonts[number] = font;
  return number;
}

// `driver` and `mode` are written only on success; with Detect, any mode passed in is accepted.
void InitGraph(int& driver, int& mode, const char*) {
  GraphicsLibrary& g = Library();
  if (driver != Detect && driver != Vga) {
    g.error = GrNotDetected;
    return;
  }
  if (driver == Vga && mode != VgaHi) {
    g.error = GrInvalidMode;
    return;
  }
  if (!g.egaVgaLinked) {
    g.error = GrDriverNotLinked;
    return;
  }
  // Without a host, graphics open on the framebuffer alone. A host that refuses leaves the drawing
  // state and picture untouched, as both are reset only afterwards.
  if (HasHost()) {
    const Result<Done> opened = TheHost().OpenScreen();
    if (!opened) {
      g.screenProblem = opened.Why();
      g.error = GrNoScreen;
      return;
    }
  }
  driver = Vga;
  mode = VgaHi;
  g.state = DrawState{};
  g.screen.pixels.fill(0);
  g.screen.palette = DefaultPalette;
  ++g.screen.changes;
  g.open = true;
  g.error = GrOk;
}

// Reading clears the error, so a second call returns GrOk; callers must keep the code.
int GraphResult() {
  const int code = Library().error;
  Library().error = GrOk;
  return code;
}

std::string GraphErrorMsg(int code) {
  switch (code) {
    case GrOk:
      return "No error";
    case GrNoInitGraph:
      return "Graphics not opened";
    case GrNotDetected:
      return "No 640 x 480 VGA screen for this driver";
    case GrNoScreen:
      // The host's reason says it all ("no display: ...").
      return Library().screenProblem.empty() ? "No screen to open" : Library().screenProblem;
    case GrDriverNotLinked:
      return "EGA/VGA driver not linked into the program";
    case GrInvalidDriver:
      return "Not a valid driver image";
    case GrFontNotLinked:
      return "Font not linked into the program";
    case GrInvalidMode:
      return "Mode not supported by the driver";
    case GrError:
      return "Graphics error";
    case GrInvalidFont:
      return "Not a valid font image";
    case GrFontNotInstalled:
      return "No font of that name in the font table";
    case GrTooManyFonts:
      return "Font table full";
    default:
      return "Graphics error (" + std::to_string(code) + ")";
  }
}

void CloseGraph() {
  // The open flag keeps a repeated call from closing the host's screen twice.
  if (Library().open && HasHost()) TheHost().CloseScreen();
  Library().open = false;
}

bool GraphicsOpen() {
  return Library().open;
}

void FailNthRegistration(int n) {
  // The count is not restarted: after three registrations, n = 5 fails the second one from now.
  Library().failRegistration = n;
}

void ResetGraphicsLibrary() {
  // This also drops the open flag without telling the host, so CloseGraph must come first if a
  // screen is open.
  Library() = GraphicsLibrary{};
}

void SetTextListener(TextListener listener) {
  Library().textListener = std::move(listener);
}
