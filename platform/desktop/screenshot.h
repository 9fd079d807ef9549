// Screenshots: the picture of the screen that F12 saves, the folder it goes to and its name.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/png.h"
#include "platform/graphics.h"
#include "platform/host.h"

// What decides the pictures folder: the variables HOME and XDG_CONFIG_HOME (nothing when unset)
// and a way to read a file (nothing when it cannot be read).
struct PicturesEnvironment {
  std::optional<std::string> home;
  std::optional<std::string> configHome;
  std::function<std::optional<std::string>(const std::string& path)> readFile;
};

// The folders to save pictures in, best first, as `xdg-user-dir PICTURES` finds the first:
// XDG_PICTURES_DIR of user-dirs.dirs in the user's settings folder ($XDG_CONFIG_HOME when it is
// an absolute path, else ~/.config), then ~/Pictures, then the home folder itself. Only a line
// XDG_PICTURES_DIR="$HOME/..." or XDG_PICTURES_DIR="/..." counts, the last such line when there
// are several; nothing in it is evaluated as a shell would, $HOME at its start is the one
// expansion. An empty HOME counts as unset; without one, only an absolute XDG_PICTURES_DIR is
// left, if any.
std::vector<std::string> PicturesFolders(const PicturesEnvironment& environment);

// The environment of this process, reading files from the disk.
PicturesEnvironment ProcessPicturesEnvironment();

// "vorlen-kesh-YYYYMMDD-HHMMSS.png" at that local time; from copy 2 on, "-2" and so on before
// ".png".
std::string ScreenshotFileName(const std::tm& local, int copy);

struct ScreenshotResult {
  bool saved = false;
  std::string path;     // where it was saved
  std::string problem;  // why it was not, one line
};

// Saves the picture in the first of the folders that is a folder or can be made one (with its
// parents) and takes a new file, named by the time; an existing file is never overwritten.
ScreenshotResult SaveScreenshot(const RgbImage& image, const std::vector<std::string>& folders,
                                const std::tm& local);

// The line for stderr that says where the picture went or why it did not.
std::string ScreenshotMessage(const ScreenshotResult& result);

// F12: the screen as the user sees it, cursor included, into the pictures folder now; says so on
// stderr in one line. A failure costs nothing but that line.
void TakeScreenshot(const Framebuffer& screen, const CursorOverlay& cursor, int x, int y);
