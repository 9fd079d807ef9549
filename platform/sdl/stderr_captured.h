// Lines that the libraries under the window write to stderr while they open: held aside, for the
// host's own one line.
#pragma once

#include <string>

// libasound writes lines of its own to stderr when there is no sound card, and libX11 when an X
// server refuses it: while the sound device or the display opens, what is written to stderr is
// kept aside, for the caller to use in its own line or to pass on.
class StderrCaptured {
 public:
  StderrCaptured();
  ~StderrCaptured() { Release(); }
  StderrCaptured(const StderrCaptured&) = delete;
  StderrCaptured& operator=(const StderrCaptured&) = delete;

  // Gives stderr back, and what was written to it in the meantime.
  std::string Release();

 private:
  int saved_ = -1;
  int held_ = -1;
};

// The first line of a text that is not blank, without its blanks around it.
std::string FirstLine(const std::string& text);

// The text with its line ends made blanks.
std::string OneLine(std::string text);
