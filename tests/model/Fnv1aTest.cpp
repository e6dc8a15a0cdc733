#include "model/fnv1a.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Lists of texts hashed piece by piece from the offset basis: each piece's
// bytes, then the low byte of its length. The hashes are 64-bit FNV-1a over
// those bytes, computed outside this code base.
TEST(Fnv1aTest, PiecesHashTheirBytesThenTheLowByteOfTheirLength) {
  struct Case {
    char const* what;
    std::vector<std::string> pieces;
    std::uint64_t hash;
  };
  std::vector<Case> const cases = {
      {"no piece", {}, 14695981039346656037ULL},
      {"one empty piece", {""}, 12638153115695167455ULL},
      {"one byte", {"a"}, 620338995939046295ULL},
      {"a level's two texts", {"Plant", "p1"}, 4440173027715726520ULL},
      {"the same bytes cut after the second", {"ab", ""}, 18256068433384415400ULL},
      {"the same bytes cut after the first", {"a", "b"}, 13144100218306252682ULL},
      {"a length beyond one byte (300, low byte 44)", {std::string(300, 'x')},
       2191129157185387675ULL},
      {"bytes above 0x7f", {"\xC3\x84"}, 6876261178470835040ULL},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    std::uint64_t hash = fnv1a::kOffsetBasis;
    for (std::string const& piece : c.pieces)
      hash = fnv1a::appendPiece(hash, piece);
    EXPECT_EQ(hash, c.hash);
  }
}

}  // namespace
