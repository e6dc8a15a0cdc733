#ifndef VORN_TOOLS_FRAME_DESCRIPTOR_BUFFER_H_
#define VORN_TOOLS_FRAME_DESCRIPTOR_BUFFER_H_

#include <array>
#include <streambuf>

// A stream buffer that writes to an open file descriptor with write(2), so
// that a failed write is seen and its reason kept: the scenario runner's
// standard output.
//
// Output is gathered in a buffer and written when it is full and on sync().
// After the first failed write everything further is dropped, and every
// later overflow() and sync() fails with errno set to that first write's
// errno, so whoever flushes the stream last learns why it failed.
class DescriptorBuffer : public std::streambuf {
 public:
  // REQUIRES: `descriptor` stays open while the buffer is used; the buffer
  // never closes it.
  explicit DescriptorBuffer(int descriptor);

  // Drops what is still buffered: call pubsync() before and check it.
  ~DescriptorBuffer() override = default;

  DescriptorBuffer(DescriptorBuffer const&) = delete;
  DescriptorBuffer& operator=(DescriptorBuffer const&) = delete;

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  // Writes the buffered bytes; false (and errno set) when a write failed.
  bool drain();

  int descriptor_;
  int error_ = 0;
  std::array<char, 65536> buffer_;
};

#endif  // VORN_TOOLS_FRAME_DESCRIPTOR_BUFFER_H_
