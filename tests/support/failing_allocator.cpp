// A global operator new that can be told to fail large requests.
#include "support/failing_allocator.h"

#include <cstdlib>
#include <limits>
#include <new>

namespace {
// Replaces the global operator new with one that throws std::bad_alloc above a shared limit, which
// a FailAllocationsAbove lowers while it lives.
std::size_t limit = std::numeric_limits<std::size_t>::max();
}

FailAllocationsAbove::FailAllocationsAbove(std::size_t bytes) {
  limit = bytes;
}
FailAllocationsAbove::~FailAllocationsAbove() {
  limit = std::numeric_limits<std::size_t>::max();
}

#if defined(__SANITIZE_ADDRESS__)
bool AllocationsCanFail() {
  return false;
}
#else
bool AllocationsCanFail() {
  return true;
}

void* operator new(std::size_t size) {
  if (size > limit) throw std::bad_alloc();
  // malloc(0) may return null, which would be taken for exhausted memory, so a zero size asks for
  // one byte.
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
#endif
