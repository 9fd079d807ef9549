// Making large allocations fail for a while, to show what the program does without memory.
#pragma once

#include <cstddef>

// Whether this build can make allocations fail: not under the sanitizers, which own the
// allocator.
bool AllocationsCanFail();

// While it lives, every allocation of more than `bytes` throws std::bad_alloc.
class FailAllocationsAbove {
 public:
  explicit FailAllocationsAbove(std::size_t bytes);
  ~FailAllocationsAbove();
  FailAllocationsAbove(const FailAllocationsAbove&) = delete;
  FailAllocationsAbove& operator=(const FailAllocationsAbove&) = delete;
};
