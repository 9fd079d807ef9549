// Screenshots: the pictures folder as the XDG user directories name it, a name that is not
// taken, and the PNG file.
#include "platform/desktop/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <system_error>

#include "platform/cursor_overlay.h"
#include "platform/desktop/file_text.h"
#include "platform/quoted.h"

namespace {

constexpr std::string_view PicturesKey = "XDG_PICTURES_DIR";
constexpr std::string_view HomeWord = "$HOME";
// Copies of one second's picture before giving up on a folder.
constexpr int MaxCopies = 999;
// A list of the user's folders is a few hundred bytes.
constexpr std::size_t MaxUserDirsBytes = 65536;

std::optional<std::string> NonEmpty(const std::optional<std::string>& value) {
  if (value && !value->empty()) return value;
  return std::nullopt;
}

// `path` without slashes at its end, but "/" stays.
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string Join(const std::string& folder, std::string_view name) {
  return folder.back() == '/' ? folder + std::string(name) : folder + "/" + std::string(name);
}

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// The folder a line XDG_PICTURES_DIR="..." names, or nothing when the line is another or its
// value is not in one of the two forms.
std::optional<std::string> PicturesDirOfLine(std::string_view line,
                                             const std::optional<std::string>& home) {
  line = SkipBlanks(line);
  if (!line.starts_with(PicturesKey)) return std::nullopt;
  line = SkipBlanks(line.substr(PicturesKey.size()));
  if (line.empty() || line.front() != '=') return std::nullopt;
  line = SkipBlanks(line.substr(1));
  if (line.empty() || line.front() != '"') return std::nullopt;
  line.remove_prefix(1);

  // The value up to the closing quote; a backslash takes the next character as it is.
  std::string value;
  bool closed = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      closed = true;
      break;
    }
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    value += line[i];
  }
  if (!closed) return std::nullopt;

  if (value.starts_with(HomeWord) &&
      (value.size() == HomeWord.size() || value[HomeWord.size()] == '/')) {
    if (!home) return std::nullopt;
    return WithoutTrailingSlashes(*home + value.substr(HomeWord.size()));
  }
  if (value.starts_with('/')) return WithoutTrailingSlashes(value);
  return std::nullopt;  // relative, empty, or another variable
}

std::string ErrorText(int error) {
  return std::strerror(error);
}

}  // namespace

std::vector<std::string> PicturesFolders(const PicturesEnvironment& environment) {
  std::optional<std::string> home = NonEmpty(environment.home);
  if (home) home = WithoutTrailingSlashes(*home);
  const std::optional<std::string> configHome = NonEmpty(environment.configHome);

  std::optional<std::string> settings;
  if (configHome && configHome->front() == '/') {
    settings = *configHome;
  } else if (home) {
    settings = Join(*home, ".config");
  }

  std::vector<std::string> folders;
  if (settings && environment.readFile) {
    if (const std::optional<std::string> text =
            environment.readFile(Join(*settings, "user-dirs.dirs"))) {
      std::optional<std::string> named;
      std::istringstream lines(*text);
      for (std::string line; std::getline(lines, line);) {
        if (std::optional<std::string> folder = PicturesDirOfLine(line, home)) named = folder;
      }
      if (named) folders.push_back(*named);
    }
  }
  if (home) {
    for (const std::string& folder : {Join(*home, "Pictures"), *home}) {
      if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
        folders.push_back(folder);
      }
    }
  }
  return folders;
}

PicturesEnvironment ProcessPicturesEnvironment() {
  PicturesEnvironment environment;
  if (const char* home = std::getenv("HOME")) environment.home = home;
  if (const char* configHome = std::getenv("XDG_CONFIG_HOME")) environment.configHome = configHome;
  environment.readFile = [](const std::string& path) -> std::optional<std::string> {
    // A file too long for a list of folders, a pipe or a folder in its place: not read.
    FileText file = ReadFileText(path, MaxUserDirsBytes, false);
    if (!file.read) return std::nullopt;
    return std::move(file.text);
  };
  return environment;
}

std::string ScreenshotFileName(const std::tm& local, int copy) {
  char name[64];
  const int length = std::snprintf(name, sizeof name, "vorlen-kesh-%04d%02d%02d-%02d%02d%02d",
                                   local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                   local.tm_hour, local.tm_min, local.tm_sec);
  if (copy > 1) {
    std::snprintf(name + length, sizeof name - static_cast<std::size_t>(length), "-%d", copy);
  }
  return std::string(name) + ".png";
}

ScreenshotResult SaveScreenshot(const RgbImage& image, const std::vector<std::string>& folders,
                                const std::tm& local) {
  ScreenshotResult result;
  if (folders.empty()) {
    result.problem = "no folder for it: HOME is not set";
    return result;
  }
  for (const std::string& folder : folders) {
    // The folder is the user's to name: a loop of links, a name too long or a home that cannot
    // be entered is a message, never an exception.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::error_code examined;
    if (!std::filesystem::is_directory(folder, examined)) {
      if (!error) error = examined;
      result.problem = "cannot make the folder " + ShownInLine(folder) +
                       (error ? ": " + error.message() : std::string());
      continue;
    }
    result.problem = "every name for this second is taken in " + ShownInLine(folder);
    for (int copy = 1; copy <= MaxCopies; ++copy) {
      const std::string path = Join(folder, ScreenshotFileName(local, copy));
      // Taking the name first makes sure that no file of that name is written over.
      const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd < 0 && errno == EEXIST) continue;
      if (fd < 0) {
        result.problem = "cannot write in " + ShownInLine(folder) + ": " + ErrorText(errno);
        break;
      }
      close(fd);
      if (WritePng(path, image)) {
        result.saved = true;
        result.path = path;
        result.problem.clear();
        return result;
      }
      unlink(path.c_str());
      result.problem = "cannot write " + ShownInLine(path);
      break;
    }
  }
  return result;
}

std::string ScreenshotMessage(const ScreenshotResult& result) {
  if (result.saved) return "vorlen-kesh: screenshot saved to " + ShownInLine(result.path);
  return "vorlen-kesh: screenshot not saved: " + result.problem;
}

void TakeScreenshot(const Framebuffer& screen, const CursorOverlay& cursor, int x, int y) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const ScreenshotResult result =
      SaveScreenshot(RenderScreenWithCursor(screen, cursor, x, y),
                     PicturesFolders(ProcessPicturesEnvironment()), local);
  std::fprintf(stderr, "%s\n", ScreenshotMessage(result).c_str());
  std::fflush(stderr);
}
