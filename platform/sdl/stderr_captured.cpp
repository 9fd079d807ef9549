// Holding stderr aside while a library opens.
#include "platform/sdl/stderr_captured.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

StderrCaptured::StderrCaptured() {
  // Flushed first, so that text already buffered goes to the real stderr. The swap is made on the
  // descriptor, which also catches writes that bypass stdio.
  std::fflush(stderr);
  saved_ = dup(STDERR_FILENO);
  held_ = memfd_create("stderr", MFD_CLOEXEC);
  const int to = held_ >= 0 ? held_ : open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved_ >= 0 && to >= 0) dup2(to, STDERR_FILENO);
  if (to >= 0 && to != held_) close(to);
}

std::string StderrCaptured::Release() {
  std::string text;
  // Makes a second call harmless, such as the destructor's after an explicit Release.
  if (saved_ < 0) return text;
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
  if (held_ >= 0) {
    char buffer[4096];
    ssize_t got = 0;
    // Reads from offset 0 by explicit position, since the writes have left the file's own offset
    // at their end.
    while ((got = pread(held_, buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
    }
    close(held_);
    held_ = -1;
  }
  return text;
}

// Skips lines of nothing but white space: "\n  a b \nc" gives "a b", and a text with no other line
// gives "".
std::string FirstLine(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t from = start;
    std::size_t to = end;
    while (from < to && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1]))) --to;
    if (from < to) return text.substr(from, to - from);
    start = end + 1;
  }
  return {};
}

std::string OneLine(std::string text) {
  // Each character is replaced singly, so "a\r\nb" keeps its length and gets two blanks.
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return text;
}
