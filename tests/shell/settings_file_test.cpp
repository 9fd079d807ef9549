// The settings file on the disk, in a temporary folder: written atomically and read back, every
// way it can be damaged or kept from being read or written, and the run's settings from it and
// the command line.
#include "shell/settings_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder, removed at the end with all it holds.
class TemporaryFolder {
 public:
  // Makes the folder under the system's temporary path and keeps its name in `path_`, from which
  // `operator/` builds the paths the tests use.
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "vk-settings-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in the buffer itself, so `pattern` must be a
    // string that can be changed and holds the real path afterwards. A failure ends the whole test
    // program, for there would be no folder to build paths on.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    // Open to others, so that a process that has given up root may go in.
    chmod(path_.c_str(), 0755);
  }
  // Uses the forms that fill in `error` instead of throwing, since an exception leaving a
  // destructor would end the program.
  ~TemporaryFolder() {
    std::error_code error;
    // Folders made read-only by a test are opened again first, so that all can go.
    for (auto it = fs::recursive_directory_iterator(path_, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
      // The iterator goes into a folder only when it is moved on, so the permissions added here
      // come in time for the step inside. Links are passed over because `fs::permissions` follows
      // them and would change a folder that may lie elsewhere.
      if (it->is_directory(error) && !it->is_symlink(error)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
      }
    }
    fs::remove_all(path_, error);
  }
  // A copy would hold the same path, and the first of the two to go would remove the folder under
  // the other.
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  // Only joins the text, and `name` may have several parts, such as "config/deeper/vorlen-kesh".
  // Nothing is made on the disk.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Replaces what the file held. The stream is a temporary that closes at the end of the statement,
// so a chmod, a change of the file's time or a read that follows meets the finished file. NUL
// bytes in `text` are written like others, as its length is known.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as empty text, which then fails a comparison with formatted
// settings.
std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The order is whatever the file system gives, so compare only lists of one name or two listings
// of an unchanged folder. A path that is missing or is not a folder gives an empty list, not an
// exception.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Empty text is refused too, so this also shows that a problem was told at all. A line end counts
// even as the last character.
bool OneLine(const std::string& line) {
  return !line.empty() && line.find('\n') == std::string::npos;
}

// Skipped is kept apart from Failed so that a machine which does not allow the setup is not taken
// for one where the settings code is wrong.
enum class Outcome { Passed, Failed, Skipped };

// Runs `check` in a child process, after `prepare` (which gives false when it cannot be done,
// and the check is skipped).
Outcome InChild(const std::function<bool()>& prepare, const std::function<bool()>& check) {
  // fork copies the text still waiting in stdio's buffers. Written out first, it cannot appear a
  // second time from the child.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return Outcome::Skipped;
  if (pid == 0) {
    // The code 77 means that the setup could not be done. It cannot be mixed up with the result of
    // the check, which ends in 0 or 1.
    if (!prepare()) _exit(77);
    // `check` gives its result as a bool because an EXPECT that failed here would be noted only in
    // the child's memory. The child must end with _exit: by returning it would run the rest of the
    // test a second time, and its copy of the TemporaryFolder would remove the folder the parent
    // still uses.
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  // A child that a signal ended, as in a crash, has no exit code and counts as failed, not as
  // skipped.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return Outcome::Failed;
  if (WEXITSTATUS(status) == 77) return Outcome::Skipped;
  return WEXITSTATUS(status) == 0 ? Outcome::Passed : Outcome::Failed;
}

// Runs `check` where file permissions hold: as it is, or, for root, in a child that has become
// the user nobody.
Outcome WithoutRoot(const std::function<bool()>& check) {
  // Root passes over the permission bits, so a check of "Permission denied" would prove nothing
  // there. Any other user runs the check in this very process, and the outcome is then never
  // Skipped.
  if (geteuid() != 0) return check() ? Outcome::Passed : Outcome::Failed;
  // The order matters: setgroups and setgid need the rights that setuid gives up, so the user goes
  // last. The extra groups are dropped as well, since one of them might still open a file.
  return InChild(
      [] { return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0; }, check);
}

// Gives false when the file is not there, as O_CREAT is left out, and when not all of the text was
// taken. The kernel wants an id map whole in a single write, so a short write is not carried on
// with a second one.
bool WriteProcFile(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return written;
}

// Runs `check` in a child that sees a read-only file system at `folder`: a tmpfs mounted there in
// a mount namespace of its own (in a user namespace of its own when it is not root), which
// nothing outside the child sees and which goes with it.
Outcome OnReadOnlyFileSystem(const std::string& folder, const std::function<bool()>& check) {
  // The child that InChild forks has a single thread, which the kernel asks of a process that
  // moves into a new user namespace.
  return InChild(
      [&] {
        // Root gets a mount namespace directly. Others are refused here and go on to the user
        // namespace below, in which they hold the rights to mount.
        if (unshare(CLONE_NEWNS) != 0) {
          // Both ids are read before unshare, because in a new user namespace without a map they
          // show as the overflow id and the map would name the wrong user.
          const uid_t uid = geteuid();
          const gid_t gid = getegid();
          if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
          // "deny" must come first: without it the kernel refuses a gid_map from a process without
          // privileges. Each map has one entry, so for user 1000 the text is "0 1000 1": id 0
          // inside stands for 1000 outside, for one id.
          if (!WriteProcFile("/proc/self/setgroups", "deny") ||
              !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
              !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            return false;
          }
        }
        // Mounts are made private, down the whole tree, before the tmpfs is mounted. The other way
        // round, the tmpfs could spread to the namespace the child came from.
        return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount("tmpfs", folder.c_str(), "tmpfs", MS_RDONLY, nullptr) == 0;
      },
      check);
}

// What a write of the settings said: nothing when it went well, else its line.
std::string Problem(const Result<Done>& written) {
  return written ? "" : written.Why();
}

// Gives false, saying why on stderr, unless `problem` starts with `start` and says `why` on one
// line. For checks made in a child process.
bool Says(const std::string& problem, const std::string& start, const std::string& why) {
  if (OneLine(problem) && problem.starts_with(start) && problem.find(why) != std::string::npos) {
    return true;
  }
  // Printed directly, because a gtest message made in a child is lost with it. stderr is not
  // buffered, so the text is out before _exit, which writes out no stdio buffers.
  std::fprintf(stderr, "the line is [%s], not [%s...%s]\n", problem.c_str(), start.c_str(),
               why.c_str());
  return false;
}

// All four values differ from the defaults, so a setting lost on the way to the disk or back shows
// as a difference.
const Settings Chosen = {true, 3, ScaleFilter::Sharp, true};

// Goes through the life of one file: not there, first written together with its folders, read
// back, then written over.
TEST(SettingsFile, WrittenWithItsFoldersAndReadBack) {
  const TemporaryFolder temporary;
  // XDG_CONFIG_HOME itself is missing too.
  const std::string folder = temporary / "config/deeper/vorlen-kesh";
  const std::string path = folder + "/settings.ini";

  SettingsFileRead read = ReadSettingsFile(path);
  EXPECT_EQ(read.settings, Settings{});
  EXPECT_EQ(read.problem, "") << "a missing file is the first run's, not a problem";

  ASSERT_EQ(Problem(WriteSettingsFile(path, Chosen)), "");
  EXPECT_EQ(ReadText(path), FormatSettings(Chosen));
  for (const std::string& made : {temporary / "config", temporary / "config/deeper", folder}) {
    struct stat status {};
    ASSERT_EQ(stat(made.c_str(), &status), 0) << made;
    // The mask drops the bits for the kind of file and keeps the permissions with the set-id and
    // sticky bits: 040700 & 07777 is 0700. Each folder made on the way must be the owner's alone,
    // not just the last one.
    EXPECT_EQ(status.st_mode & 07777, 0700u) << made;
  }
  read = ReadSettingsFile(path);
  EXPECT_EQ(read.settings, Chosen);
  EXPECT_EQ(read.problem, "");

  // A path through a file (a home that is not a folder) holds no settings either.
  WriteText(temporary / "a-file", "x");
  // Here the system says "Not a directory" instead of "No such file", and both must count as a
  // file that is not there yet.
  read = ReadSettingsFile(temporary / "a-file/.config/vorlen-kesh/settings.ini");
  EXPECT_EQ(read.settings, Settings{});
  EXPECT_EQ(read.problem, "");

  // Written again over it, and nothing left beside it.
  const Settings other = {.scale = 16};
  ASSERT_EQ(Problem(WriteSettingsFile(path, other)), "");
  EXPECT_EQ(ReadSettingsFile(path).settings, other);
  EXPECT_EQ(Names(folder), std::vector<std::string>{"settings.ini"});
}

// A SettingsPlace may carry a home folder that must be there already. When it is missing or is a
// file, the write has to stop before it makes any folder, and the user is told which of the two it
// was.
TEST(SettingsFile, AHomeThatDoesNotExistIsNotMade) {
  const TemporaryFolder temporary;
  WriteText(temporary / "a-file", "x");
  const struct {
    std::string home;
    std::string why;
  } cases[] = {
      {temporary / "missing/home",
       "the home folder " + (temporary / "missing/home") + " does not exist"},
      {temporary / "a-file", "the home folder " + (temporary / "a-file") + " is not a folder"},
  };
  for (const auto& c : cases) {
    const SettingsPlace place(c.home + "/.config/vorlen-kesh/settings.ini", c.home);
    const std::string problem = Problem(WriteSettingsFile(place, Chosen));
    EXPECT_TRUE(Says(problem, "vorlen-kesh: settings not saved to " + place.path + ": ", c.why));
    // Saving fails here, yet the run goes on. SettingsForRun and KeepFullscreen must pass on the
    // very line that WriteSettingsFile gave, and the run must add no second one.
    const RunSettings run = SettingsForRun(place, {.mute = true}, true);
    EXPECT_EQ(run.messages, std::vector<std::string>{problem});
    EXPECT_EQ(Problem(KeepFullscreen(place, true)), problem);
  }
  // None of the three calls, for either home, made "missing" or anything else beside the file.
  EXPECT_EQ(Names(temporary.path()), std::vector<std::string>{"a-file"});

  // A home that is there gets its settings folder.
  const SettingsPlace place(temporary / "home/.config/vorlen-kesh/settings.ini",
                            temporary / "home");
  // Once the home is there, the same kind of place works: .config and vorlen-kesh below it are
  // made by the write.
  fs::create_directory(temporary / "home");
  EXPECT_EQ(Problem(WriteSettingsFile(place, Chosen)), "");
  EXPECT_EQ(ReadSettingsFile(place.path).settings, Chosen);
}

// A write also clears old leftovers from its folder. To be removed, an entry must have the name
// pattern, be a regular file and be older than `TemporaryFilesKept` seconds, and each kept row
// fails one of these.
TEST(SettingsFile, TemporaryFilesThatAKilledWriteLeftAreRemovedWhenTheyAreOld) {
  const TemporaryFolder temporary;
  const std::string folder = temporary / "vorlen-kesh";
  fs::create_directory(folder);
  // A minute beyond the limit, so that the result does not hang on how fast the test runs.
  const auto old = fs::file_time_type::clock::now() - std::chrono::seconds(TemporaryFilesKept + 60);
  const struct {
    std::string name;
    bool old;
    bool kept;
  } cases[] = {
      {"settings.ini.Xa9kQ2", true, false},
      // Another game's write may be under way.
      {"settings.ini.Yb8jR3", false, true},
      // Not of the pattern, or not a regular file: not the game's own.
      {"settings.ini.bak", true, true},
      {"settings.ini.Xa9kQ", true, true},
      {"other.ini.Xa9kQ2", true, true},
      {"settings.ini.Zc7iS4", true, true},  // a folder, made below
  };
  for (const auto& c : cases) {
    if (c.name == "settings.ini.Zc7iS4") {
      fs::create_directory(folder + "/" + c.name);
    } else {
      WriteText(folder + "/" + c.name, "x");
    }
    // The time is set last, because making or writing an entry sets it to now.
    if (c.old) fs::last_write_time(folder + "/" + c.name, old);
  }
  // A link, old itself, to a file that is not the game's.
  fs::create_symlink("settings.ini.bak", folder + "/settings.ini.Link00");
  // The first entry is the access time, left as it is, and the second the time of the last change.
  // `fs::last_write_time` would follow the link and age its target, so the link's own time is set
  // with AT_SYMLINK_NOFOLLOW.
  const timespec longAgo[2] = {{0, UTIME_OMIT}, {time(nullptr) - TemporaryFilesKept - 60, 0}};
  ASSERT_EQ(
      utimensat(AT_FDCWD, (folder + "/settings.ini.Link00").c_str(), longAgo, AT_SYMLINK_NOFOLLOW),
      0);

  ASSERT_EQ(Problem(WriteSettingsFile(folder + "/settings.ini", Chosen)), "");
  for (const auto& c : cases) {
    // `symlink_status` looks at the entry itself, not at what a link points to.
    EXPECT_EQ(fs::exists(fs::symlink_status(folder + "/" + c.name)), c.kept) << c.name;
  }
  // "Link00" is six letters and digits and the link is old, so only its being a link keeps it.
  EXPECT_TRUE(fs::is_symlink(folder + "/settings.ini.Link00"));
  EXPECT_EQ(ReadSettingsFile(folder + "/settings.ini").settings, Chosen);
}

// Reading follows the link, but writing puts a new file in place of the link. The file it pointed
// to must keep its old text, which is why the defaults are written here and not `Chosen` again.
TEST(SettingsFile, ALinkInItsPlaceIsReadAndReplacedByTheFile) {
  const TemporaryFolder temporary;
  const std::string elsewhere = temporary / "elsewhere.ini";
  const std::string path = temporary / "settings.ini";
  WriteText(elsewhere, FormatSettings(Chosen));
  fs::create_symlink(elsewhere, path);
  EXPECT_EQ(ReadSettingsFile(path).settings, Chosen);

  ASSERT_EQ(Problem(WriteSettingsFile(path, {})), "");
  EXPECT_FALSE(fs::is_symlink(path));
  EXPECT_EQ(ReadSettingsFile(path).settings, Settings{});
  EXPECT_EQ(ReadText(elsewhere), FormatSettings(Chosen));
}

TEST(SettingsFile, WhatKeepsItFromBeingReadGivesTheDefaultsAndOneLine) {
  // The pipe and the device also guard against hanging: opening a pipe to read waits for a writer,
  // and /dev/zero never ends, so a reader that did not look at the kind of file first would not
  // come back. The binary junk gives its length of 13 because a plain literal would stop at the
  // NUL: "mute=true\n" takes 10 bytes, so the NUL is byte 11, the one named.
  const struct {
    const char* what;
    // Puts the obstacle at the path that is then read.
    std::function<void(const std::string& path)> make;
    Settings expected;
    // Only a part of the line; its start, with the path, is checked in the loop for all cases.
    std::string why;
  } cases[] = {
      {"a folder in its place",
       [](const std::string& path) { fs::create_directory(path); },
       {},
       "a folder, not a file; the default settings are used"},
      {"a link to itself",
       [](const std::string& path) { fs::create_symlink("settings.ini", path); },
       {},
       "cannot be read: Too many levels of symbolic links; the default settings are used"},
      {"two links to each other",
       [](const std::string& path) {
         // settings.ini leads to "other" and back, so following them never reaches a file.
         fs::create_symlink("other", path);
         fs::create_symlink("settings.ini", fs::path(path).parent_path() / "other");
       },
       {},
       "cannot be read: Too many levels of symbolic links"},
      {"a pipe",
       [](const std::string& path) { mkfifo(path.c_str(), 0600); },
       {},
       "not a regular file; the default settings are used"},
      {"a device",
       [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
       {},
       "not a regular file"},
      {"binary junk",
       [](const std::string& path) { WriteText(path, std::string("mute=true\n\0\1\2", 13)); },
       {},
       "not a text file (byte 11 is a control character); the default settings are used"},
      {"too long",
       [](const std::string& path) {
         // The first line is good, yet `expected` holds the defaults: a file that is too long is
         // not read in part.
         WriteText(path, "mute=true\n" + std::string(10 * MaxSettingsBytes, '#'));
       },
       {},
       "longer than 65536 bytes; the default settings are used"},
      {"a bad line among good ones",
       [](const std::string& path) { WriteText(path, "[window]\nmute=true\nscale=40\n"); },
       {.mute = true},
       "line 3: scale is \"40\", not auto or a whole number from 1 to 16"},
  };
  for (const auto& c : cases) {
    // Each case needs a fresh folder, as they all put something else under the same name.
    const TemporaryFolder temporary;
    const std::string path = temporary / "settings.ini";
    c.make(path);
    const SettingsFileRead read = ReadSettingsFile(path);
    EXPECT_EQ(read.settings, c.expected) << c.what;
    EXPECT_TRUE(OneLine(read.problem)) << c.what << ": " << read.problem;
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // line begins with the path's prefix.
    EXPECT_EQ(read.problem.rfind("vorlen-kesh: " + path + ": ", 0), 0u) << c.what;
    EXPECT_NE(read.problem.find(c.why), std::string::npos) << c.what << ": " << read.problem;
  }
}

TEST(SettingsFile, AFileWithoutPermissionGivesTheDefaultsAndOneLine) {
  const TemporaryFolder temporary;
  const std::string path = temporary / "settings.ini";
  WriteText(path, FormatSettings(Chosen));
  // No bits at all, so even the owner is refused. The folder itself stays open, so the refusal
  // comes from the file.
  chmod(path.c_str(), 0);
  const Outcome outcome = WithoutRoot([&] {
    const SettingsFileRead read = ReadSettingsFile(path);
    return read.settings == Settings{} &&
           Says(read.problem, "vorlen-kesh: " + path + ": ",
                "cannot be read: Permission denied; the default settings are used");
  });
  // GTEST_SKIP leaves the test here, so the line below sees only Passed or Failed.
  if (outcome == Outcome::Skipped) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(outcome, Outcome::Passed);
}

// Each obstacle lies at another level of the path, and whichever step of the write it stops, the
// user gets one line and the folder stays as it was.
TEST(SettingsFile, WhatKeepsItFromBeingWrittenGivesOneLine) {
  const struct {
    const char* what;
    std::function<void(const std::string& folder)> make;
    std::string file;  // in the temporary folder
    std::string why;
  } cases[] = {
      {"a folder in the file's place",
       [](const std::string& folder) {
         fs::create_directories(folder + "/vorlen-kesh/settings.ini/inside");
       },
       "vorlen-kesh/settings.ini", "Is a directory"},
      {"a file in the folder's place",
       [](const std::string& folder) { WriteText(folder + "/vorlen-kesh", "x"); },
       "vorlen-kesh/settings.ini", "cannot make the folder "},
      {"a file further up", [](const std::string& folder) { WriteText(folder + "/config", "x"); },
       "config/vorlen-kesh/settings.ini", "cannot make the folder "},
      {"the folder a link to itself",
       [](const std::string& folder) {
         fs::create_symlink("vorlen-kesh", folder + "/vorlen-kesh");
       },
       "vorlen-kesh/settings.ini", "Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    const TemporaryFolder temporary;
    c.make(temporary.path());
    const std::string path = temporary / c.file;
    // Listed after the obstacle is made, so that only what the write adds can differ. Where the
    // parent is missing, is a file or is a link to itself, both lists are empty.
    const std::vector<std::string> before = Names(fs::path(path).parent_path());
    const std::string problem = Problem(WriteSettingsFile(path, Chosen));
    EXPECT_TRUE(OneLine(problem)) << c.what << ": " << problem;
    EXPECT_EQ(problem.rfind("vorlen-kesh: settings not saved to " + path + ": ", 0), 0u)
        << c.what << ": " << problem;
    EXPECT_NE(problem.find(c.why), std::string::npos) << c.what << ": " << problem;
    // No temporary file is left behind.
    EXPECT_EQ(Names(fs::path(path).parent_path()), before) << c.what;
  }
}

TEST(SettingsFile, AFolderWithoutPermissionGivesOneLineAndKeepsTheFile) {
  const TemporaryFolder temporary;
  const std::string folder = temporary / "vorlen-kesh";
  const std::string path = folder + "/settings.ini";
  // The file has to be written while the folder can still be written to.
  ASSERT_EQ(Problem(WriteSettingsFile(path, Chosen)), "");
  // The write made the folder 0700, which would keep the user nobody out altogether. The folder
  // ends as 0555, which can be listed and entered but not written in, so the failure comes from
  // writing and not from going in.
  chmod(folder.c_str(), 0755);
  chmod(path.c_str(), 0644);
  chmod(folder.c_str(), 0555);
  const Outcome outcome = WithoutRoot([&] {
    return Says(Problem(WriteSettingsFile(path, {})),
                "vorlen-kesh: settings not saved to " + path + ": ",
                "cannot write in " + folder + ": Permission denied");
  });
  if (outcome == Outcome::Skipped) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(outcome, Outcome::Passed);
  // The write that failed had the defaults to store, so finding `Chosen` shows that the old file
  // was not touched.
  EXPECT_EQ(ReadText(path), FormatSettings(Chosen));
  EXPECT_EQ(Names(folder), std::vector<std::string>{"settings.ini"});
}

TEST(SettingsFile, AReadOnlyFileSystemGivesOneLine) {
  const TemporaryFolder temporary;
  const std::string mounted = temporary / "read-only";
  // The mount needs a folder that is already there. The tmpfs over it is empty, so making
  // vorlen-kesh is the first thing the write must do there, and that is what fails.
  fs::create_directory(mounted);
  const std::string path = mounted + "/vorlen-kesh/settings.ini";
  const Outcome outcome = OnReadOnlyFileSystem(mounted, [&] {
    return Says(Problem(WriteSettingsFile(path, Chosen)),
                "vorlen-kesh: settings not saved to " + path + ": ",
                "cannot make the folder " + mounted + "/vorlen-kesh: Read-only file system");
  });
  if (outcome == Outcome::Skipped) GTEST_SKIP() << "cannot mount a file system here";
  EXPECT_EQ(outcome, Outcome::Passed);
}

TEST(SettingsForRun, TheCommandLineOverTheFileAndSaveMergesIntoIt) {
  const SettingsChoice none;
  // A scale of 0 is a choice like any other: it must win over the file's 3 and not pass for
  // "nothing given".
  const SettingsChoice given = {.scale = 0, .filter = ScaleFilter::Sharp};
  const Settings file = {.fullscreen = true, .scale = 3, .mute = true};
  // Fullscreen and mute come from the file, scale and filter from the command line.
  const Settings merged = {true, 0, ScaleFilter::Sharp, true};
  const struct {
    const char* what;
    bool fileThere;
    SettingsChoice given;
    bool save;
    Settings run;
    Settings fileAfter;  // when there is one
    std::string message;
  } cases[] = {
      {"the file's", true, none, false, file, file, ""},
      {"the command line's over it, for this run", true, given, false, merged, file, ""},
      {"saved over it", true, given, true, merged, merged, "vorlen-kesh: settings saved to "},
      {"saved with nothing given: the file as it is", true, none, true, file, file,
       "vorlen-kesh: settings saved to "},
      {"no file: the defaults", false, none, false, {}, {}, ""},
      {"no file, saved", false, given, true, Merged({}, given), Merged({}, given),
       "vorlen-kesh: settings saved to "},
  };
  for (const auto& c : cases) {
    const TemporaryFolder temporary;
    const std::string path = temporary / "vorlen-kesh/settings.ini";
    if (c.fileThere) {
      ASSERT_EQ(Problem(WriteSettingsFile(path, file)), "");
    }
    const RunSettings run = SettingsForRun(path, c.given, c.save);
    EXPECT_EQ(run.settings, c.run) << c.what;
    if (c.message.empty()) {
      // `front()` is reached only when the expectation fails, that is, when there is a message to
      // show.
      EXPECT_TRUE(run.messages.empty()) << c.what << ": " << run.messages.front();
    } else {
      ASSERT_EQ(run.messages.size(), 1u) << c.what;
      EXPECT_EQ(run.messages[0], c.message + path) << c.what;
    }
    // A run that was not asked to save must not make the file, not even with the defaults.
    EXPECT_EQ(fs::exists(path), c.fileThere || c.save) << c.what;
    if (fs::exists(path)) {
      EXPECT_EQ(ReadSettingsFile(path).settings, c.fileAfter) << c.what;
    }
  }
}

TEST(SettingsForRun, ADamagedFileIsToldAndSavingRepairsIt) {
  const TemporaryFolder temporary;
  const std::string path = temporary / "settings.ini";
  WriteText(path, "mute=true\nscale=banana\n");
  RunSettings run = SettingsForRun(path, {.fullscreen = true}, false);
  EXPECT_EQ(run.settings, (Settings{.fullscreen = true, .mute = true}));
  ASSERT_EQ(run.messages.size(), 1u);
  EXPECT_NE(run.messages[0].find("line 2: scale is \"banana\""), std::string::npos);

  run = SettingsForRun(path, {.fullscreen = true}, true);
  // One message for the bad line and one for the save. The file is then written anew from the
  // merged settings, so "banana" is gone and the next read has nothing to tell.
  EXPECT_EQ(run.messages.size(), 2u);
  const SettingsFileRead read = ReadSettingsFile(path);
  EXPECT_EQ(read.settings, (Settings{.fullscreen = true, .mute = true}));
  EXPECT_EQ(read.problem, "");
}

// Without a place for the file the choices still hold for the run. Only a wish to save makes it
// worth a message.
TEST(SettingsForRun, NowhereToKeepThem) {
  const RunSettings quiet = SettingsForRun(std::nullopt, {.mute = true}, false);
  EXPECT_EQ(quiet.settings, (Settings{.mute = true}));
  EXPECT_TRUE(quiet.messages.empty()) << "without a home, the defaults, silently";

  const RunSettings saved = SettingsForRun(std::nullopt, {.mute = true}, true);
  EXPECT_EQ(saved.settings, (Settings{.mute = true}));
  ASSERT_EQ(saved.messages.size(), 1u);
  EXPECT_TRUE(saved.messages[0].starts_with("vorlen-kesh: settings not saved: no folder"));
  EXPECT_TRUE(OneLine(saved.messages[0]));
  EXPECT_TRUE(OneLine(Problem(KeepFullscreen(std::nullopt, true))));
}

TEST(KeepFullscreen, TheSwitchGoesIntoTheFileAsItIsNow) {
  const TemporaryFolder temporary;
  const std::string path = temporary / "vorlen-kesh/settings.ini";
  // Started with --mute for this run only: that stays out of the file.
  ASSERT_EQ(SettingsForRun(path, {.mute = true}, false).messages.size(), 0u);
  // Reads the file anew and changes fullscreen alone, so neither the run's own mute nor an old
  // copy of the settings gets in.
  ASSERT_EQ(Problem(KeepFullscreen(path, true)), "");
  EXPECT_EQ(ReadSettingsFile(path).settings, (Settings{.fullscreen = true}));

  // Another run saved its scale in the meantime: it is kept.
  ASSERT_EQ(Problem(WriteSettingsFile(path, {.fullscreen = true, .scale = 2})), "");
  // The file holds fullscreen and scale 2 at this point. Only fullscreen goes back to false, and
  // the other run's 2 stays.
  ASSERT_EQ(Problem(KeepFullscreen(path, false)), "");
  EXPECT_EQ(ReadSettingsFile(path).settings, (Settings{.scale = 2}));

  // Nowhere to write: one line, and the game goes on.
  fs::remove(path);
  fs::create_directory(path);
  const std::string problem = Problem(KeepFullscreen(path, true));
  EXPECT_TRUE(OneLine(problem)) << problem;
  EXPECT_NE(problem.find("Is a directory"), std::string::npos) << problem;
}

}  // namespace
