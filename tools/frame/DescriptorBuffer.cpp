/*
 * Gathers output in a fixed array that overflow() and sync() both empty through drain().
 */
#include "tools/frame/DescriptorBuffer.h"

#include <unistd.h>

#include <cerrno>

DescriptorBuffer::DescriptorBuffer(int descriptor) : descriptor_(descriptor) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
  if (!drain())
    return traits_type::eof();
  // drain() has just emptied the buffer, so sputc() finds room and cannot call overflow() again.
  if (!traits_type::eq_int_type(c, traits_type::eof()))
    sputc(traits_type::to_char_type(c));
  return traits_type::not_eof(c);
}

int DescriptorBuffer::sync() {
  return drain() ? 0 : -1;
}

bool DescriptorBuffer::drain() {
  char const* next = pbase();
  while (error_ == 0 && next < pptr()) {
    ssize_t const written = ::write(descriptor_, next, static_cast<std::size_t>(pptr() - next));
    // If 10 of 30 bytes go out, the loop sends the other 20; EINTR retries.
    if (written < 0 && errno != EINTR)
      error_ = errno;
    else if (written > 0)
      next += written;
  }
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  // Calls after a failure skip write(), so errno must be set again here.
  if (error_ != 0)
    errno = error_;
  return error_ == 0;
}
