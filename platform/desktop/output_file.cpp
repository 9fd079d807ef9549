// Files the user names for a program's output.
#include "platform/desktop/output_file.h"

#include "platform/desktop/descriptor_buffer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

int OpenOutputFile(const std::string& path) {
  // Not blocking while it opens: a FIFO with no reader would wait for one, before anything is
  // shown, for as long as nobody comes.
  const int fd =
      open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return -1;
  // From now on a full pipe is waited on, as for any output.
  const int flags = fcntl(fd, F_GETFL);
  if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

std::string OpenOutputProblem(int error) {
  if (error == ENXIO) return "no program reads this pipe";
  return std::strerror(error);
}

OutputFile::OutputFile(int fd)
    : fd_(fd),
      space_(64 * 1024),
      buffer_(std::make_unique<DescriptorBuffer>(fd, space_.data(), space_.size())),
      stream_(buffer_.get()) {}

OutputFile::~OutputFile() {
  stream_.flush();
  buffer_->pubsync();
  close(fd_);
}

int OutputFile::Error() const {
  return buffer_->Error();
}
