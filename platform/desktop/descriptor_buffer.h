// A stream buffer over a descriptor it does not own, in space it is given: what it holds is
// written when it is full or synced, and the errno of the first write that failed is kept. From
// then on it writes nothing more, drops what it is given, and fails every sync again with errno
// set to the kept one, so that a stream that failed long ago still says why.
#pragma once

#include <cstddef>
#include <streambuf>

class DescriptorBuffer : public std::streambuf {
 public:
  DescriptorBuffer(int fd, char* space, std::size_t size);

  // The errno of the first write that failed, or 0.
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool WriteOut();

  const int fd_;
  char* const space_;
  const std::size_t size_;
  int error_ = 0;
};
