// The end of a program's standard output, checked as command-line tools check it: output that
// could not be written (a full disk, a closed pipe) is a failure, not a success.
#pragma once

#include <string_view>

// The exit status of a program whose output could not be written.
constexpr int OutputFailedExit = 1;

// Flushes std::cout and stdout. True when everything written so far has reached them; otherwise
// writes one line on stderr, "PROGRAM: write error: REASON", and returns false.
bool StandardOutputWritten(std::string_view program);

// Makes std::cout write to descriptor 1 through a buffer that keeps the reason of its first write
// that failed, so that StandardOutputWritten can tell it at the end however much has run since
// (a pipe whose reader went away long before). For a program that writes its output through
// std::cout only; called before anything is written.
void KeepStandardOutputReason();

// `status`, or OutputFailedExit when the output could not be written: what a program returns
// from main after writing its output.
int StatusAfterOutput(std::string_view program, int status);
