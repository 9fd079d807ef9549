// Files the user names for a program's output.
#include "platform/desktop/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <streambuf>
#include <vector>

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

class OutputFile::Buffer : public std::streambuf {
 public:
  explicit Buffer(int fd) : fd_(fd), space_(64 * 1024) {
    setp(space_.data(), space_.data() + space_.size());
  }
  ~Buffer() override {
    sync();
    close(fd_);
  }
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (!WriteOut()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return WriteOut() ? 0 : -1; }

 private:
  // Writes what the buffer holds; false, with the error kept, when it cannot.
  bool WriteOut() {
    if (error_ != 0) {
      errno = error_;
      return false;
    }
    const char* from = pbase();
    while (from < pptr()) {
      const ssize_t written = write(fd_, from, static_cast<std::size_t>(pptr() - from));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        error_ = written < 0 ? errno : EIO;
        return false;
      }
      from += written;
    }
    setp(space_.data(), space_.data() + space_.size());
    return true;
  }

  int fd_;
  std::vector<char> space_;
  int error_ = 0;
};

OutputFile::OutputFile(int fd) : buffer_(std::make_unique<Buffer>(fd)), stream_(buffer_.get()) {}

OutputFile::~OutputFile() {
  stream_.flush();
}

int OutputFile::Error() const {
  return buffer_->Error();
}
