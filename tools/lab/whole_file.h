// A file that the user names, written whole or not at all: the bytes go to a temporary file
// beside it, renamed over it once they are all on the disk, so that an existing file is never
// left half written.
#pragma once

#include <string>

class WholeFile {
 public:
  // Makes the temporary file at once, so that a file that cannot be written is told before any
  // long work. Problem() says why it could not be made.
  explicit WholeFile(std::string path);
  // Removes the temporary file, unless it became the file.
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  // Empty when the temporary file was made; else the reason, such as "Permission denied" or
  // "a folder, not a file".
  const std::string& Problem() const { return problem_; }

  // Writes the bytes and puts the file in place; empty when done, else the reason.
  std::string Write(const std::string& bytes);

 private:
  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  std::string problem_;
};
