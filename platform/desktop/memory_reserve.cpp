// The memory reserve for running out of memory.
#include "platform/desktop/memory_reserve.h"

#include <cstdlib>
#include <new>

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
