// vorlen-kesh-lab: the strategies without the screen.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>

#include "descriptor_output.h"
#include "lab.h"
#include "platform/desktop/memory_reserve.h"
#include "platform/desktop/standard_output.h"

int main(int argc, char** argv) {
  // Memory can run out before a command starts (the streams' buffers, the arguments' copies).
  return GuardedMain("vorlen-kesh-lab", [&] {
    std::ios::sync_with_stdio(false);
    // Output of any length that cannot be written is told with its reason.
    static DescriptorOutput standardOutput(STDOUT_FILENO);
    std::ostream out(&standardOutput);
    const int status = LabMain(std::vector<std::string>(argv + 1, argv + argc), out, std::cerr,
                               isatty(STDERR_FILENO) == 1);
    out.flush();
    if (const int error = standardOutput.Error()) {
      std::fprintf(stderr, "vorlen-kesh-lab: write error: %s\n", std::strerror(error));
      return OutputFailedExit;
    }
    return StatusAfterOutput("vorlen-kesh-lab", status);
  });
}
