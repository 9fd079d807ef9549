// A file written whole: mkstemp beside it, write, fsync, rename.
#include "whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

WholeFile::WholeFile(std::string path) : path_(std::move(path)) {
  // Only a regular file is replaced: never a folder, a device or a pipe.
  struct stat status;
  if (stat(path_.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    problem_ = S_ISDIR(status.st_mode) ? "a folder, not a file" : "not a regular file";
    return;
  }
  temporary_ = path_ + ".XXXXXX";
  fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    problem_ = std::strerror(errno);
    temporary_.clear();
  }
}

WholeFile::~WholeFile() {
  if (fd_ >= 0) close(fd_);
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

std::string WholeFile::Write(const std::string& bytes) {
  if (fd_ < 0) return problem_;
  int error = 0;
  // The permissions of a new file, as the umask leaves them, not mkstemp's owner only.
  const mode_t mask = umask(0);
  umask(mask);
  if (fchmod(fd_, 0666 & ~mask) != 0) error = errno;
  for (std::size_t done = 0; error == 0 && done < bytes.size();) {
    const ssize_t written = write(fd_, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = written < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(written);
  }
  if (error == 0 && fsync(fd_) != 0) error = errno;
  if (close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  if (error == 0 && rename(temporary_.c_str(), path_.c_str()) != 0) error = errno;
  if (error != 0) return std::strerror(error);
  temporary_.clear();
  return "";
}
