#ifndef VORN_INMEMORY_TEXT_WORDS_H_
#define VORN_INMEMORY_TEXT_WORDS_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

/// A text read as 64-bit words, so that the in-memory model hashes and
/// compares its levels' texts a word at a time rather than byte by byte:
/// the words at 0, 8, 16, ... while eight bytes are left, then, when some
/// bytes are left, one tail word that holds each of them.
namespace textWords {

/// The eight bytes at `bytes`, in the machine's order.
inline std::uint64_t wordAt(char const* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

/// The tail word of the `left` bytes at `bytes`, read in at most two loads
/// that may overlap; two runs of `left` bytes have equal tail words exactly
/// when they hold the same bytes.
/// REQUIRES: 0 < left < 8.
inline std::uint64_t tailWord(char const* bytes, std::size_t left) {
  if (left >= 4) {
    std::uint32_t low;
    std::uint32_t high;
    std::memcpy(&low, bytes, sizeof low);
    std::memcpy(&high, bytes + left - 4, sizeof high);
    return low | static_cast<std::uint64_t>(high) << 32;
  }
  auto const byte = [bytes](std::size_t at) {
    return static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at]));
  };
  return byte(0) | byte(left / 2) << 8 | byte(left - 1) << 16;
}

/// Whether the `size` bytes at `a` and at `b` are the same.
inline bool sameBytes(char const* a, char const* b, std::size_t size) {
  for (; size >= 8; a += 8, b += 8, size -= 8) {
    if (wordAt(a) != wordAt(b))
      return false;
  }
  return size == 0 || tailWord(a, size) == tailWord(b, size);
}

}  // namespace textWords

#endif  // VORN_INMEMORY_TEXT_WORDS_H_
