// vorlen-kesh-lab: the strategies without the screen.
#include <cstdio>
#include <iostream>
#include <new>

#include "lab.h"
#include "platform/desktop/memory_reserve.h"
#include "platform/desktop/standard_output.h"

int main(int argc, char** argv) {
  if (!HoldMemoryReserve()) {
    std::fputs("vorlen-kesh-lab: out of memory\n", stderr);
    return LabOutOfMemory;
  }
  // Memory can run out before a command starts (the streams' buffers, the arguments' copies).
  try {
    std::ios::sync_with_stdio(false);
    const int status =
        LabMain(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    return StatusAfterOutput("vorlen-kesh-lab", status);
  } catch (const std::bad_alloc&) {
    std::fputs("vorlen-kesh-lab: out of memory\n", stderr);
    return LabOutOfMemory;
  }
}
