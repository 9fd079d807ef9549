// The lab tool: the engine without the screen, for studying the strategies.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Exit statuses of the lab tool.
constexpr int LabOk = 0;
// A fault of the tool itself, or output that could not be written.
constexpr int LabInternalError = 1;
constexpr int LabBadInput = 2;
constexpr int LabNoPossibleCode = 3;
constexpr int LabOutOfMemory = 203;

// Runs one command line (the arguments after the program name); results go to `out`, errors to
// `err` as one line each. Returns the exit status.
int LabMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
