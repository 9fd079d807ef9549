/*
 * Gathers a stream's characters in borrowed space and empties it through WriteOut, both when
 * overflow finds it full and when sync asks.
 */
#include "platform/desktop/descriptor_buffer.h"

#include <unistd.h>

#include <cerrno>

DescriptorBuffer::DescriptorBuffer(int fd, char* space, std::size_t size)
    : fd_(fd), space_(space), size_(size) {
  setp(space_, space_ + size_);
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
  if (!WriteOut()) return traits_type::eof();
  // The space was just emptied, so the character fits if the size is at least 1.
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int DescriptorBuffer::sync() {
  return WriteOut() ? 0 : -1;
}

bool DescriptorBuffer::WriteOut() {
  // Both ends are read before setp, which resets pptr.
  const char* from = pbase();
  const char* const to = pptr();
  // The space is free again once this returns: what it held is written, or dropped.
  setp(space_, space_ + size_);
  if (error_ != 0) {
    errno = error_;
    return false;
  }
  while (from < to) {
    const ssize_t written = write(fd_, from, static_cast<std::size_t>(to - from));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write of 0 bytes sets no errno; EIO keeps error_ nonzero.
      error_ = written < 0 ? errno : EIO;
      errno = error_;
      return false;
    }
    from += written;
  }
  return true;
}
