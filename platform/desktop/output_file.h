// A file the user names for a program's output (a trace, the screens' lines): made or emptied
// and written, with a pipe that nothing reads refused at once instead of waited on, and the
// reason of the first write that failed kept for the message.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

class DescriptorBuffer;

// Opens `path` for writing, made (mode 0666 less the umask) or emptied, not inherited by other
// programs. A FIFO is opened without waiting for a reader: with none, it fails with ENXIO. Gives
// the descriptor, which blocks as usual from then on, or -1 and errno.
int OpenOutputFile(const std::string& path);

// Why OpenOutputFile failed, for a message: "no program reads this pipe" for ENXIO, else the
// system's text of the error.
std::string OpenOutputProblem(int error);

// A stream over a descriptor that it owns and closes, buffered; the first write that fails sets
// the stream's badbit and keeps its errno. The stream's buffer fails every sync after it again,
// with errno set to the kept one, so that a stream that failed long ago still says why when its
// buffer is synced (rdbuf()->pubsync(), past the stream's own check of its state).
class OutputFile {
 public:
  explicit OutputFile(int fd);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::ostream& Stream() { return stream_; }
  // The errno of the first write that failed, or 0.
  int Error() const;

 private:
  const int fd_;
  std::vector<char> space_;
  std::unique_ptr<DescriptorBuffer> buffer_;
  std::ostream stream_;
};
