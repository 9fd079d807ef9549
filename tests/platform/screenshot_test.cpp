// Screenshots: the pictures folder from HOME, XDG_CONFIG_HOME and user-dirs.dirs, names that are
// never taken twice, and the picture as the user sees it.
#include "platform/desktop/screenshot.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/cursor_overlay.h"
#include "support/graphics.h"

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;
using Folders = std::vector<std::string>;

// Stands for a variable that is not set, as against "", which is set but empty; the cases hold
// both.
constexpr const char* NoValue = nullptr;

PicturesEnvironment Environment(const char* home, const char* configHome, const Files& files) {
  PicturesEnvironment environment;
  // A null leaves the field as it was made, so an unset variable and an empty one reach
  // PicturesFolders as different things.
  if (home) environment.home = home;
  if (configHome) environment.configHome = configHome;
  // Holds its own copy of the files, so the environment does not depend on the caller's map. Only
  // the exact path is found; anything else is answered like a missing file, which shows which path
  // was asked for.
  environment.readFile = [files](const std::string& path) -> std::optional<std::string> {
    const auto found = files.find(path);
    if (found == files.end()) return std::nullopt;
    return found->second;
  };
  return environment;
}

// The settings file where it is looked for first, with one text.
Files UserDirs(const std::string& text) {
  return {{"/home/u/.config/user-dirs.dirs", text}};
}

TEST(PicturesFolders, AsTheUserDirectoriesNameThem) {
  struct Case {
    const char* what;
    const char* home;
    const char* configHome;
    Files files;
    // In the order in which they are to be tried.
    Folders expected;
  };
  // What is left when the settings give nothing usable: the usual folder, then the home folder
  // itself.
  const Folders fallback = {"/home/u/Pictures", "/home/u"};
  const Case cases[] = {
      {"no settings file", "/home/u", NoValue, {}, fallback},
      {"the $HOME form",
       "/home/u",
       NoValue,
       UserDirs("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"),
       {"/home/u/Bilder", "/home/u/Pictures", "/home/u"}},
      {"an absolute path",
       "/home/u",
       NoValue,
       UserDirs("XDG_PICTURES_DIR=\"/srv/shots\"\n"),
       {"/srv/shots", "/home/u/Pictures", "/home/u"}},
      {"the usual value is not tried twice", "/home/u", NoValue,
       UserDirs("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n"), fallback},
      {"$HOME alone is the home folder",
       "/home/u",
       NoValue,
       UserDirs("XDG_PICTURES_DIR=\"$HOME\"\n"),
       {"/home/u", "/home/u/Pictures"}},
      {"a file without the line", "/home/u", NoValue,
       UserDirs("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n"), fallback},
      {"among the others, with comments and blanks",
       "/home/u",
       NoValue,
       UserDirs("# XDG_PICTURES_DIR=\"/commented\"\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                "  XDG_PICTURES_DIR = \"$HOME/P\"\r\nXDG_PICTURES_DIRS=\"/other\"\n"),
       {"/home/u/P", "/home/u/Pictures", "/home/u"}},
      {"the last usable line",
       "/home/u",
       NoValue,
       UserDirs("XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"\nXDG_PICTURES_DIR=\"c\"\n"),
       {"/b", "/home/u/Pictures", "/home/u"}},
      {"a relative value", "/home/u", NoValue, UserDirs("XDG_PICTURES_DIR=\"Pictures\"\n"),
       fallback},
      {"an empty value", "/home/u", NoValue, UserDirs("XDG_PICTURES_DIR=\"\"\n"), fallback},
      {"no quotes", "/home/u", NoValue, UserDirs("XDG_PICTURES_DIR=$HOME/Pics\n"), fallback},
      {"single quotes", "/home/u", NoValue, UserDirs("XDG_PICTURES_DIR='/srv/shots'\n"), fallback},
      {"no closing quote", "/home/u", NoValue, UserDirs("XDG_PICTURES_DIR=\"/srv/shots\n"),
       fallback},
      {"${HOME} is not expanded", "/home/u", NoValue, UserDirs("XDG_PICTURES_DIR=\"${HOME}/P\"\n"),
       fallback},
      {"nor another variable that begins so", "/home/u", NoValue,
       UserDirs("XDG_PICTURES_DIR=\"$HOMEDIR/P\"\n"), fallback},
      {"nothing after the start is evaluated",
       "/home/u",
       NoValue,
       UserDirs("XDG_PICTURES_DIR=\"/x/$HOME/$(rm -rf x)/`y`\"\n"),
       {"/x/$HOME/$(rm -rf x)/`y`", "/home/u/Pictures", "/home/u"}},
      {"backslashes take the next character",
       "/home/u",
       NoValue,
       UserDirs("XDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\\\"\n"),
       {"/home/u/My \"Shots\\", "/home/u/Pictures", "/home/u"}},
      {"slashes at the ends",
       "/home/u/",
       NoValue,
       UserDirs("XDG_PICTURES_DIR=\"$HOME/P//\"\n"),
       {"/home/u/P", "/home/u/Pictures", "/home/u"}},
      {"XDG_CONFIG_HOME set",
       "/home/u",
       "/cfg",
       {{"/cfg/user-dirs.dirs", "XDG_PICTURES_DIR=\"/from/cfg\"\n"},
        {"/home/u/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"/from/home\"\n"}},
       {"/from/cfg", "/home/u/Pictures", "/home/u"}},
      {"XDG_CONFIG_HOME set, no file there", "/home/u", "/cfg",
       UserDirs("XDG_PICTURES_DIR=\"/from/home\"\n"), fallback},
      {"a relative XDG_CONFIG_HOME is ignored",
       "/home/u",
       "cfg",
       {{"cfg/user-dirs.dirs", "XDG_PICTURES_DIR=\"/from/cfg\"\n"},
        {"/home/u/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"/from/home\"\n"}},
       {"/from/home", "/home/u/Pictures", "/home/u"}},
      {"an empty XDG_CONFIG_HOME is ignored",
       "/home/u",
       "",
       UserDirs("XDG_PICTURES_DIR=\"/from/home\"\n"),
       {"/from/home", "/home/u/Pictures", "/home/u"}},
      {"HOME unset", NoValue, NoValue, UserDirs("XDG_PICTURES_DIR=\"/srv/shots\"\n"), {}},
      {"HOME empty", "", NoValue, UserDirs("XDG_PICTURES_DIR=\"/srv/shots\"\n"), {}},
      {"HOME unset, an absolute path in XDG_CONFIG_HOME",
       NoValue,
       "/cfg",
       {{"/cfg/user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/shots\"\n"}},
       {"/srv/shots"}},
      {"HOME unset, the $HOME form in XDG_CONFIG_HOME",
       NoValue,
       "/cfg",
       {{"/cfg/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/P\"\n"}},
       {}},
  };
  // An absolute XDG_CONFIG_HOME replaces ~/.config altogether: with no file there, the one under
  // the home folder is not looked at. Without HOME there is no fallback, and the list is empty
  // unless an absolute XDG_CONFIG_HOME leads to a file with an absolute path.
  for (const Case& c : cases) {
    EXPECT_EQ(PicturesFolders(Environment(c.home, c.configHome, c.files)), c.expected) << c.what;
  }
}

TEST(ScreenshotFileName, DateAndTimeInFullThenTheCopy) {
  std::tm time{};
  // The year counts from 1900 and the month from 0, so these are 2026 and January, written as 01.
  time.tm_year = 2026 - 1900;
  time.tm_mon = 0;
  time.tm_mday = 2;
  time.tm_hour = 3;
  time.tm_min = 4;
  time.tm_sec = 5;
  // The first copy has no number; from the second on it follows the time.
  EXPECT_EQ(ScreenshotFileName(time, 1), "vorlen-kesh-20260102-030405.png");
  EXPECT_EQ(ScreenshotFileName(time, 2), "vorlen-kesh-20260102-030405-2.png");
  EXPECT_EQ(ScreenshotFileName(time, 13), "vorlen-kesh-20260102-030405-13.png");
}

// Gives each test an empty folder of its own under the temporary one, a fixed time and a picture
// of a red and a blue pixel, so that file names and contents can be compared exactly.
class SaveScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test programs running at the same time out of each other's folder.
    root = fs::path(::testing::TempDir()) / ("screenshot_test_" + std::to_string(getpid()));
    // The tests of one process share this path, so whatever an earlier one left must go first.
    fs::remove_all(root);
    fs::create_directories(root);
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 22;
    time.tm_hour = 17;
    // The seconds stay 0 from the initialisation, which is why the names below end in 171500.
    time.tm_min = 15;
    image = RgbImage{2, 1, {255, 0, 0, 0, 0, 255}};
  }
  void TearDown() override { fs::remove_all(root); }

  std::string Path(const std::string& relative) const { return (root / relative).string(); }

  // A file that cannot be opened reads as an empty string, so a comparison with real text fails
  // for a missing file too.
  static std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  fs::path root;
  std::tm time{};
  RgbImage image;
};

TEST_F(SaveScreenshotTest, MakesTheFolderAndNeverWritesOverAFile) {
  // Neither Pictures nor Shots exists yet; both must be made.
  const Folders folders = {Path("Pictures/Shots")};
  const ScreenshotResult first = SaveScreenshot(image, folders, time);
  ASSERT_TRUE(first.saved) << first.problem;
  EXPECT_EQ(first.path, Path("Pictures/Shots/vorlen-kesh-20261222-171500.png"));
  // ReadPng gives an optional, and an empty one is unequal to the picture, so this also checks
  // that the file can be read.
  EXPECT_EQ(ReadPng(first.path), image);
  EXPECT_EQ(ScreenshotMessage(first), "vorlen-kesh: screenshot saved to " + first.path);

  // A file of the next copy's name is left as it is too.
  std::ofstream(Path("Pictures/Shots/vorlen-kesh-20261222-171500-2.png")) << "mine";
  // The same time again: the plain name and copy 2 are taken, so the search must go on to 3.
  const ScreenshotResult third = SaveScreenshot(image, folders, time);
  ASSERT_TRUE(third.saved) << third.problem;
  EXPECT_EQ(third.path, Path("Pictures/Shots/vorlen-kesh-20261222-171500-3.png"));
  EXPECT_EQ(Contents(Path("Pictures/Shots/vorlen-kesh-20261222-171500-2.png")), "mine");
  EXPECT_EQ(ReadPng(first.path), image);
}

TEST_F(SaveScreenshotTest, GoesOnToTheNextFolderWhenOneCannotBeMade) {
  // The unnamed stream closes at the end of the statement, so the file is there when the folders
  // are tried. No folder can be made beneath a plain file.
  std::ofstream(Path("file")) << "not a folder";
  const ScreenshotResult result =
      SaveScreenshot(image, {Path("file/Pictures"), Path("home")}, time);
  ASSERT_TRUE(result.saved) << result.problem;
  EXPECT_EQ(result.path, Path("home/vorlen-kesh-20261222-171500.png"));
  EXPECT_EQ(Contents(Path("file")), "not a folder");
}

TEST_F(SaveScreenshotTest, SaysWhyWhenNoFolderWill) {
  std::ofstream(Path("file")) << "not a folder";
  const ScreenshotResult result = SaveScreenshot(image, {Path("file/a"), Path("file/b")}, time);
  EXPECT_FALSE(result.saved);
  const std::string message = ScreenshotMessage(result);
  // A search backwards from position 0 matches only at the start, so this tests the beginning of
  // the message. With several failures it is the last folder, file/b, that is named.
  EXPECT_EQ(message.rfind(
                "vorlen-kesh: screenshot not saved: cannot make the folder " + Path("file/b"), 0),
            0u)
      << message;
  EXPECT_EQ(message.find('\n'), std::string::npos);
  // With no folders to try there is no system error to report, and the message gives the missing
  // HOME as the reason.
  EXPECT_EQ(ScreenshotMessage(SaveScreenshot(image, {}, time)),
            "vorlen-kesh: screenshot not saved: no folder for it: HOME is not set");
}

// Folders that cannot even be examined: each costs its line and the next folder is tried; none
// may end the program.
TEST_F(SaveScreenshotTest, AFolderThatCannotBeExaminedIsAMessage) {
  // The target is relative to the link's own folder, so the link leads to itself and following it
  // never ends.
  fs::create_directory_symlink("loop", Path("loop"));
  fs::create_directories(Path("shut"));
  fs::permissions(Path("shut"), fs::perms::none);
  const bool permissionsHold = geteuid() != 0;  // root enters any folder
  // The reasons are parts of the system's own error texts. A name may have 255 characters on the
  // usual Linux file systems, and a path 4096 bytes, so 256 and 5000 are beyond them.
  const struct {
    const char* what;
    std::string folder;
    std::string because;
  } cases[] = {
      {"a loop of links", Path("loop/Pictures"), "many levels of symbolic links"},
      {"a link to itself", Path("loop"), "many levels of symbolic links"},
      {"a name of 256 characters", Path(std::string(256, 'p')), "too long"},
      {"a path longer than the system takes", Path(std::string(5000, 'q')), "too long"},
      {"a home that cannot be entered", Path("shut/Pictures"), "ermission denied"},
  };
  for (const auto& c : cases) {
    // Without this the case would fail for root, who can make the folder in spite of the
    // permissions.
    if (c.because == "ermission denied" && !permissionsHold) continue;
    SCOPED_TRACE(c.what);
    const ScreenshotResult alone = SaveScreenshot(image, {c.folder}, time);
    EXPECT_FALSE(alone.saved);
    const std::string message = ScreenshotMessage(alone);
    EXPECT_NE(message.find("cannot make the folder"), std::string::npos) << message;
    EXPECT_NE(message.find(c.because), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos);

    // The same bad folder again, now with a good one after it, to show that the failure does not
    // stop the search.
    const ScreenshotResult next = SaveScreenshot(image, {c.folder, Path("home")}, time);
    ASSERT_TRUE(next.saved) << next.problem;
    EXPECT_EQ(next.path.rfind(Path("home/"), 0), 0u) << next.path;
  }
  // Given back so that TearDown can enter the folder and remove it.
  fs::permissions(Path("shut"), fs::perms::owner_all);
}

// The user's list of folders read from the disk: a long file, a folder or a loop is not read.
TEST_F(SaveScreenshotTest, OnlyAShortFileIsReadForTheListOfFolders) {
  // The reader the program itself uses, taken out of the environment so that it can be called on
  // test files.
  const auto readFile = ProcessPicturesEnvironment().readFile;
  std::ofstream(Path("user-dirs.dirs")) << "XDG_PICTURES_DIR=\"$HOME/Shots\"\n";
  EXPECT_EQ(readFile(Path("user-dirs.dirs")), "XDG_PICTURES_DIR=\"$HOME/Shots\"\n");
  // A megabyte of comment signs, more than the reader accepts.
  std::ofstream(Path("long")) << std::string(1 << 20, '#');
  fs::create_directories(Path("folder"));
  // Asserted, since without the pipe the last check would only try a missing file.
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  fs::create_directory_symlink("loop", Path("loop"));
  for (const char* name : {"missing", "long", "folder", "loop/user-dirs.dirs"}) {
    EXPECT_FALSE(readFile(Path(name))) << name;
  }
  // A pipe with no writer is not waited for.
  EXPECT_EQ(readFile(Path("pipe")).value_or(""), "");
}

// F12 as the window takes it: the environment's folder, the cursor in the picture, one line.
TEST_F(SaveScreenshotTest, TakesTheScreenWithTheCursorIntoTheUsersPictures) {
  OpenTestGraphics();
  SetFillStyle(SolidFill, 4);
  Bar(0, 0, 639, 479);
  CursorOverlay cursor;
  cursor.visible = true;
  cursor.shape.fill(0);  // both masks 0: a black square
  const char* savedHome = std::getenv("HOME");
  // Copied before HOME is set, because setenv may make the pointer from getenv invalid.
  const std::string oldHome = savedHome ? savedHome : "";
  const std::string home = Path("home");
  setenv("HOME", home.c_str(), 1);
  // Otherwise a value from the user's session would lead away from the settings file written
  // below.
  unsetenv("XDG_CONFIG_HOME");
  fs::create_directories(home + "/.config");
  std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Shots\"\n";

  ::testing::internal::CaptureStderr();
  TakeScreenshot(TheScreen(), cursor, 100, 200);
  const std::string said = ::testing::internal::GetCapturedStderr();
  // Put back before the first ASSERT, which returns from the test when it fails and would leave
  // the later tests with the wrong HOME. A variable that was not set is removed again and not left
  // empty.
  if (savedHome) {
    setenv("HOME", oldHome.c_str(), 1);
  } else {
    unsetenv("HOME");
  }

  const std::string savedTo = "vorlen-kesh: screenshot saved to ";
  ASSERT_EQ(said.rfind(savedTo, 0), 0u) << said;
  // The first line break is also the last character, so exactly one line was written.
  ASSERT_EQ(said.find('\n'), said.size() - 1) << said;
  // What lies between the opening words and the line break, hence the length less one and less
  // those words.
  const std::string path = said.substr(savedTo.size(), said.size() - 1 - savedTo.size());
  EXPECT_EQ(path.rfind(home + "/Shots/vorlen-kesh-", 0), 0u) << path;
  const std::optional<RgbImage> saved = ReadPng(path);
  ASSERT_TRUE(saved) << path;
  EXPECT_EQ(saved->width, 640);
  EXPECT_EQ(saved->height, 480);
  EXPECT_EQ(*saved, RenderScreenWithCursor(TheScreen(), cursor, 100, 200));
  // Shows that the cursor really is visible in the picture; without this the comparison above
  // would also hold if neither picture had one.
  EXPECT_NE(*saved, RenderScreen(TheScreen()));
}

}  // namespace
