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

// Processes that run the same command line and share its work (the lab built for MPI): each
// does its share, and every process gets what the others found.
class LabShares {
 public:
  virtual ~LabShares() = default;
  // This process's share, 0 to Shares() - 1.
  virtual int Share() const = 0;
  virtual int Shares() const = 0;
  // Every process gives a text and gets every process's text, in the order of the shares.
  virtual std::vector<std::string> Exchange(const std::string& mine) = 0;
};

// Runs one command line (the arguments after the program name); results go to `out`, errors to
// `err` as one line each. Returns the exit status. When `errIsTerminal`, long comparisons draw a
// progress bar on `err`. With `shares`, compare --all and optimal do this process's share of the
// work and print, each process, what the whole would print.
int LabMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool errIsTerminal = false, LabShares* shares = nullptr);
