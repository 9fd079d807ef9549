// The memory reserve for running out of memory.
#include "platform/desktop/memory_reserve.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "platform/desktop/process_start.h"
#include "platform/runtime.h"

namespace {

// Enough for the exception, the message and the end of the program after it.
constexpr std::size_t ReserveBytes = 256 * 1024;

void* reserve = nullptr;

void GiveBackAndFail() {
  std::free(reserve);
  reserve = nullptr;
  throw std::bad_alloc();
}

}  // namespace

bool HoldMemoryReserve() {
  if (!reserve) reserve = std::malloc(ReserveBytes);
  if (!reserve) return false;
  std::set_new_handler(GiveBackAndFail);
  return true;
}

int GuardedMain(const char* program, const std::function<int()>& run) {
  PrepareProcess();
  // No allocation in the messages: memory may well have run out.
  if (!HoldMemoryReserve()) {
    std::fprintf(stderr, "%s: out of memory\n", program);
    return OutOfMemoryExit;
  }
  try {
    return run();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: out of memory\n", program);
    return OutOfMemoryExit;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", program, error.what());
    return 1;
  }
}
