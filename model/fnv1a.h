#ifndef VORN_MODEL_FNV1A_H_
#define VORN_MODEL_FNV1A_H_

#include <cstdint>
#include <string_view>

// 64-bit FNV-1a, the hash of object paths; a parameter path continues its
// object's hash. The constants are FNV's published 64-bit ones.
namespace fnv1a {

inline constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325ULL;
inline constexpr std::uint64_t kPrime = 0x100000001b3ULL;

// `hash` continued over one byte.
inline std::uint64_t appendByte(std::uint64_t hash, unsigned char byte) {
  return (hash ^ byte) * kPrime;
}

// `hash` continued over the bytes of `text`.
inline std::uint64_t append(std::uint64_t hash, std::string_view text) {
  for (char c : text)
    hash = appendByte(hash, static_cast<unsigned char>(c));
  return hash;
}

// `hash` continued over `text` and then the low byte of its length, so that
// a list of texts hashes apart from the same bytes cut into other texts:
// ("ab", "") from ("a", "b"). Lists that still collide must be told apart,
// or their collision be harmless, where the hash is used.
inline std::uint64_t appendPiece(std::uint64_t hash, std::string_view text) {
  return appendByte(append(hash, text), static_cast<unsigned char>(text.size()));
}

}  // namespace fnv1a

#endif  // VORN_MODEL_FNV1A_H_
