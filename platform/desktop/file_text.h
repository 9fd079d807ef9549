// Reading a whole file that the user names: bounded in size, with every failure told.
#pragma once

#include <cstddef>
#include <string>

struct FileText {
  bool read = false;
  std::string text;
  // The errno of the failure (ENOENT: there is no such file), or 0 when the file was read or
  // was too long.
  int error = 0;
  // Why it was not read, for a message: "Is a directory", "longer than 1048576 bytes", ...
  std::string problem;
};

// Reads the file at `path`: a regular file, or a pipe or device that ends (a folder is refused).
// More than `maxBytes` bytes is a failure. With `mayWait` false a pipe with no writer reads as
// empty instead of waiting for one.
FileText ReadFileText(const std::string& path, std::size_t maxBytes, bool mayWait = true);
