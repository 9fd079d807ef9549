// Checking that a program's standard output was written.
#include "platform/desktop/standard_output.h"

#include "platform/desktop/descriptor_buffer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>

namespace {

// Descriptor 1 behind a buffer of its own, which keeps the errno of the first write that failed.
struct StandardOutputBuffer {
  char bytes[1 << 16];
  DescriptorBuffer buffer{STDOUT_FILENO, bytes, sizeof bytes};
};

DescriptorBuffer* keeping = nullptr;

}  // namespace

void KeepStandardOutputReason() {
  if (keeping) return;
  // Never destroyed: std::cout is flushed at exit, after the program's static objects are gone.
  alignas(StandardOutputBuffer) static unsigned char storage[sizeof(StandardOutputBuffer)];
  keeping = &(new (storage) StandardOutputBuffer)->buffer;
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
