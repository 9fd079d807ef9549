// vorlen-kesh-lab: the strategies without the screen.
#include <unistd.h>

#include <iostream>

#include "lab.h"
#include "platform/desktop/memory_reserve.h"
#include "platform/desktop/standard_output.h"

int main(int argc, char** argv) {
  // Memory can run out before a command starts (the streams' buffers, the arguments' copies).
  return GuardedMain("vorlen-kesh-lab", [&] {
    std::ios::sync_with_stdio(false);
    // A write that fails long before the end is told with its reason.
    KeepStandardOutputReason();
    const int status = LabMain(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                               std::cerr, isatty(STDERR_FILENO) == 1);
    return StatusAfterOutput("vorlen-kesh-lab", status);
  });
}
