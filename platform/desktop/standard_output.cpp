// Checking that a program's standard output was written.
#include "platform/desktop/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <streambuf>

#include <unistd.h>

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

bool StandardOutputWritten(std::string_view program) {
  errno = 0;
  std::cout.flush();
  const bool streamFailed = !std::cout;
  const int streamError = keeping && keeping->Error() != 0 ? keeping->Error() : errno;
  errno = 0;
  const bool fileFailed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  const int error = fileFailed && errno != 0 ? errno : streamError;
  if (!streamFailed && !fileFailed) return true;
  // No allocation here: the reason may well be that memory ran out.
  std::fprintf(stderr, "%.*s: write error%s%s\n", static_cast<int>(program.size()), program.data(),
               error != 0 ? ": " : "", error != 0 ? std::strerror(error) : "");
  return false;
}

int StatusAfterOutput(std::string_view program, int status) {
  return StandardOutputWritten(program) ? status : OutputFailedExit;
}
