// Checking that a program's standard output was written.
#include "platform/desktop/standard_output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <streambuf>

namespace {

// Descriptor 1 behind a buffer of its own; the first write that fails leaves its errno here, and
// what was waiting is dropped, as the stream stops writing then.
class ReasonKeepingBuffer : public std::streambuf {
 public:
  ReasonKeepingBuffer() { setp(bytes_, bytes_ + sizeof bytes_); }

  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return Drain() ? 0 : -1; }

 private:
  bool Drain() {
    const char* from = pbase();
    const char* const to = pptr();
    setp(bytes_, bytes_ + sizeof bytes_);
    while (from < to) {
      const ssize_t written = write(STDOUT_FILENO, from, static_cast<std::size_t>(to - from));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        if (error_ == 0) error_ = written < 0 ? errno : EIO;
        return false;
      }
      from += written;
    }
    return error_ == 0;
  }

  char bytes_[1 << 16];
  int error_ = 0;
};

ReasonKeepingBuffer* keeping = nullptr;

}  // namespace

void KeepStandardOutputReason() {
  if (keeping) return;
  // Never destroyed: std::cout is flushed at exit, after the program's static objects are gone.
  alignas(ReasonKeepingBuffer) static unsigned char storage[sizeof(ReasonKeepingBuffer)];
  keeping = new (storage) ReasonKeepingBuffer;
  std::cout.rdbuf(keeping);
}

namespace {

// Why standard output could not be written, when the write that failed was long ago and its
// errno is gone (a stream keeps only that it failed): a descriptor that is closed or not open for
// writing (a closed stream stands in as /dev/null read-only), or a pipe that nothing reads any
// more, says so itself. 0 when it cannot be known.
int ReasonOfEarlierFailure() {
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  if (flags == -1 || (flags & O_ACCMODE) == O_RDONLY) return EBADF;
  struct stat status {};
  if (fstat(STDOUT_FILENO, &status) != 0 || !S_ISFIFO(status.st_mode)) return 0;
  pollfd out{STDOUT_FILENO, POLLOUT, 0};
  return poll(&out, 1, 0) == 1 && (out.revents & POLLERR) != 0 ? EPIPE : 0;
}

}  // namespace

bool StandardOutputWritten(std::string_view program) {
  errno = 0;
  std::cout.flush();
  const bool streamFailed = !std::cout;
  const int streamError = keeping && keeping->Error() != 0 ? keeping->Error() : errno;
  errno = 0;
  const bool fileFailed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  int error = fileFailed && errno != 0 ? errno : streamError;
  if (!streamFailed && !fileFailed) return true;
  if (error == 0) error = ReasonOfEarlierFailure();
  // No allocation here: the reason may well be that memory ran out.
  std::fprintf(stderr, "%.*s: write error%s%s\n", static_cast<int>(program.size()), program.data(),
               error != 0 ? ": " : "", error != 0 ? std::strerror(error) : "");
  return false;
}

int StatusAfterOutput(std::string_view program, int status) {
  return StandardOutputWritten(program) ? status : OutputFailedExit;
}
