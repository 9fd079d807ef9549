// Reading a whole file that the user names.
#include "platform/desktop/file_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/desktop/file_descriptor.h"

namespace {

FileText Failed(int error) {
  FileText result;
  result.error = error;
  result.problem = std::strerror(error);
  return result;
}

}  // namespace

FileText ReadFileText(const std::string& path, std::size_t maxBytes, bool mayWait) {
  if (path.empty()) return Failed(ENOENT);
  // PATH_MAX counts the terminating null, so a path of exactly that length is already too long.
  if (path.size() >= PATH_MAX) return Failed(ENAMETOOLONG);
  const FileDescriptor file(
      open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (mayWait ? 0 : O_NONBLOCK)));
  if (file.get() < 0) return Failed(errno);
  struct stat status {};
  if (fstat(file.get(), &status) != 0) return Failed(errno);
  // Opening a folder read-only succeeds, so it has to be refused here.
  if (S_ISDIR(status.st_mode)) return Failed(EISDIR);

  FileText result;
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) break;  // a pipe with nothing in it, when not waiting
    if (got < 0) return Failed(errno);
    if (got == 0) break;
    // The text never exceeds maxBytes, so the subtraction cannot wrap. With a limit of 10 and 8
    // bytes held, 2 more are accepted and 3 are refused; the error stays 0, since no system call
    // failed.
    if (static_cast<std::size_t>(got) > maxBytes - text.size()) {
      result.problem = "longer than " + std::to_string(maxBytes) + " bytes";
      return result;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  result.read = true;
  result.text = std::move(text);
  return result;
}
