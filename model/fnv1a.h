#ifndef VORN_MODEL_FNV1A_H_
#define VORN_MODEL_FNV1A_H_

#include <cstdint>
#include <string>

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
inline std::uint64_t append(std::uint64_t hash, std::string const& text) {
  for (char c : text)
    hash = appendByte(hash, static_cast<unsigned char>(c));
  return hash;
}

}  // namespace fnv1a

#endif  // VORN_MODEL_FNV1A_H_
