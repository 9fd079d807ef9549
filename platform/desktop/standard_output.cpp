// Checking that a program's standard output was written.
#include "platform/desktop/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

bool StandardOutputWritten(std::string_view program) {
  errno = 0;
  std::cout.flush();
  const bool streamFailed = !std::cout;
  const int streamError = errno;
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
