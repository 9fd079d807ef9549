// The settings file on the disk, with POSIX calls, each of whose failures becomes a line.
#include "shell/settings_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/desktop/file_descriptor.h"
#include "platform/quoted.h"

namespace {

constexpr const char* NoFolder =
    "vorlen-kesh: settings not saved: no folder for them (neither XDG_CONFIG_HOME nor HOME is an "
    "absolute path)";

std::string ErrorText(int error) {
  return std::strerror(error);
}

// The folder of `path`: everything before its last slash ("/" for "/name").
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes `folder` and its missing parents with mode 0700; gives 0 or the error.
int MakeFolders(const std::string& folder) {
  // The lengths of the missing folders' paths, deepest first.
  std::vector<std::size_t> missing;
  std::size_t length = folder.size();
  while (length > 0) {
    struct stat status {};
    if (stat(folder.substr(0, length).c_str(), &status) == 0) {
      if (!S_ISDIR(status.st_mode)) return ENOTDIR;
      break;
    }
    if (errno != ENOENT) return errno;
    missing.push_back(length);
    const std::size_t slash = folder.rfind('/', length - 1);
    if (slash == std::string::npos || slash == 0) break;  // "/" is there
    length = slash;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (mkdir(folder.substr(0, *it).c_str(), 0700) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

// Writes all of `text`; gives 0 or the error.
int WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? errno : EIO;
    done += static_cast<std::size_t>(written);
  }
  return 0;
}

// Removes the temporary files of writes of the settings file `file` in `folder` that never
// ended (a game killed while it wrote): the user's own regular files of that pattern, older than
// TemporaryFilesKept, so that another game's write under way is left alone. Whatever cannot be
// looked at or removed stays.
void RemoveStaleTemporaries(const std::string& folder, const std::string& file) {
  DIR* entries = opendir(folder.c_str());
  if (!entries) return;
  const time_t now = time(nullptr);
  while (const dirent* entry = readdir(entries)) {
    if (!IsTemporarySettingsName(entry->d_name, file)) continue;
    struct stat status {};
    if (fstatat(dirfd(entries), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(status.st_mode) || status.st_uid != geteuid()) continue;
    if (now - status.st_mtime <= TemporaryFilesKept) continue;
    unlinkat(dirfd(entries), entry->d_name, 0);
  }
  closedir(entries);
}

}  // namespace

std::optional<SettingsPlace> ProcessSettingsPlace() {
  std::optional<std::string> home;
  std::optional<std::string> configHome;
  if (const char* value = std::getenv("HOME")) home = value;
  if (const char* value = std::getenv("XDG_CONFIG_HOME")) configHome = value;
  const std::optional<std::string> path = SettingsPath(home, configHome);
  if (!path) return std::nullopt;
  return SettingsPlace(*path, SettingsHome(home, configHome).value_or(""));
}

SettingsFileRead ReadSettingsFile(const std::string& path) {
  SettingsFileRead result;
  const std::string unread = "vorlen-kesh: " + ShownInLine(path) + ": ";
  const std::string defaults = "; the default settings are used";
  if (path.size() >= PATH_MAX) {
    result.problem = unread + "cannot be read: " + ErrorText(ENAMETOOLONG) + defaults;
    return result;
  }
  // Not blocking: a pipe in the file's place would wait for a writer.
  FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) {
    // Nothing there, or a file where a folder of the path should be (HOME that is no folder):
    // nothing to read, like the first run's. A save will tell.
    if (errno != ENOENT && errno != ENOTDIR)
      result.problem = unread + "cannot be read: " + ErrorText(errno) + defaults;
    return result;
  }
  struct stat status {};
  if (fstat(file.get(), &status) != 0) {
    result.problem = unread + "cannot be read: " + ErrorText(errno) + defaults;
    return result;
  }
  if (!S_ISREG(status.st_mode)) {
    result.problem = unread +
                     (S_ISDIR(status.st_mode) ? "a folder, not a file" : "not a regular file") +
                     defaults;
    return result;
  }
  // One byte more than a good file may hold tells a long one.
  std::string text(MaxSettingsBytes + 1, '\0');
  std::size_t size = 0;
  while (size < text.size()) {
    const ssize_t got = read(file.get(), text.data() + size, text.size() - size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.problem = unread + "cannot be read: " + ErrorText(errno) + defaults;
      return result;
    }
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  text.resize(size);
  const ParsedSettings parsed = ParseSettings(text);
  result.settings = parsed.settings;
  result.problem = SettingsProblemsLine(path, parsed.problems);
  return result;
}

Result<Done> WriteSettingsFile(const SettingsPlace& place, const Settings& settings) {
  const std::string& path = place.path;
  const std::string notSaved = "vorlen-kesh: settings not saved to " + ShownInLine(path) + ": ";
  if (path.size() >= PATH_MAX) return Failure(notSaved + ErrorText(ENAMETOOLONG));
  if (!place.home.empty()) {
    // A home that is not there is not made here: the user's HOME names the wrong place.
    struct stat status {};
    const int error = stat(place.home.c_str(), &status) != 0 ? errno
                      : S_ISDIR(status.st_mode)              ? 0
                                                             : ENOTDIR;
    const std::string home = "the home folder " + ShownInLine(place.home);
    if (error == ENOENT) return Failure(notSaved + home + " does not exist");
    if (error == ENOTDIR) return Failure(notSaved + home + " is not a folder");
    if (error != 0) return Failure(notSaved + home + ": " + ErrorText(error));
  }
  const std::string folder = FolderOf(path);
  if (const int error = MakeFolders(folder)) {
    return Failure(notSaved + "cannot make the folder " + ShownInLine(folder) + ": " +
                   ErrorText(error));
  }
  RemoveStaleTemporaries(folder, path.substr(path.rfind('/') + 1));

  // A name of its own beside the file, so that the rename stays within one file system.
  std::string temporary = path + ".XXXXXX";
  FileDescriptor file(mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) {
    return Failure(notSaved + "cannot write in " + ShownInLine(folder) + ": " + ErrorText(errno));
  }
  int error = WriteAll(file.get(), FormatSettings(settings));
  if (error == 0 && fsync(file.get()) != 0) error = errno;
  if (const int closed = file.Close(); error == 0) error = closed;
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    return Failure(notSaved + ErrorText(error));
  }
  // The rename itself on the disk; a folder that cannot be synced has the file all the same.
  FileDescriptor folderFd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folderFd.get() >= 0) fsync(folderFd.get());
  return Done{};
}

RunSettings SettingsForRun(const std::optional<SettingsPlace>& place, const SettingsChoice& given,
                           bool save) {
  RunSettings run;
  Settings kept;
  if (place) {
    SettingsFileRead read = ReadSettingsFile(place->path);
    kept = read.settings;
    if (!read.problem.empty()) run.messages.push_back(std::move(read.problem));
  }
  run.settings = Merged(kept, given);
  if (save) {
    if (!place) {
      run.messages.push_back(NoFolder);
    } else if (const Result<Done> written = WriteSettingsFile(*place, run.settings); !written) {
      run.messages.push_back(written.Why());
    } else {
      run.messages.push_back("vorlen-kesh: settings saved to " + ShownInLine(place->path));
    }
  }
  return run;
}

Result<Done> KeepFullscreen(const std::optional<SettingsPlace>& place, bool fullscreen) {
  if (!place) return Failure(std::string(NoFolder));
  // What the file holds now (another run may have saved since), whose problems were told at the
  // start; the new file replaces it.
  Settings settings = ReadSettingsFile(place->path).settings;
  settings.fullscreen = fullscreen;
  return WriteSettingsFile(*place, settings);
}
