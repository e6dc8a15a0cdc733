// The loader's flat table of hashes: every entry found again by its hash and
// number as the table grows, entries that share a hash told apart by their
// numbers and each renumbered by visit(), and a hash added once by insert().
#include <cstddef>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "tools/scenario/HashIndex.h"

namespace {

// Hashes that differ only in their high bits, so that they all start at
// the same slot of a small table, and then of a large one.
std::uint64_t crowded(std::size_t i) {
  return (std::uint64_t{i} << 40) | 7;
}

TEST(HashIndexTest, FindsEveryEntryByItsHashAndNumberAsItGrows) {
  for (std::size_t count : {1u, 8u, 9u, 100u, 1000u}) {
    SCOPED_TRACE("entries: " + std::to_string(count));
    HashIndex index;
    for (std::size_t i = 0; i < count; ++i) {
      index.add(crowded(i), i);
      // A second entry of each hash, numbered apart.
      index.add(crowded(i), count + i);
    }
    for (std::size_t i = 0; i < count; ++i) {
      ASSERT_EQ(index.find(crowded(i), [&](std::size_t number) { return number == i; }), i);
      ASSERT_EQ(index.find(crowded(i), [&](std::size_t number) { return number >= count; }),
                count + i);
      ASSERT_EQ(index.find(crowded(i), [](std::size_t) { return false; }), HashIndex::kNone);
      ASSERT_TRUE(index.contains(crowded(i)));
    }
    EXPECT_FALSE(index.contains(crowded(count)));
    EXPECT_FALSE(index.contains(0));

    // Each entry of a hash visited once, and renumbered for the lookups.
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t visits = 0;
      index.visit(crowded(i), [&](std::size_t& number) {
        ++visits;
        if (number == i)
          number = 3 * count + i;
      });
      ASSERT_EQ(visits, 2u);
    }
    for (std::size_t i = 0; i < count; ++i) {
      ASSERT_EQ(index.find(crowded(i), [&](std::size_t number) { return number < 2 * count; }),
                count + i);
      ASSERT_EQ(index.find(crowded(i), [&](std::size_t number) { return number >= 3 * count; }),
                3 * count + i);
    }
  }
}

TEST(HashIndexTest, InsertsEachHashOnce) {
  HashIndex index;
  EXPECT_FALSE(index.contains(0));
  EXPECT_TRUE(index.insert(0));
  EXPECT_FALSE(index.insert(0));
  for (std::uint64_t hash = 1; hash < 1000; ++hash) {
    ASSERT_TRUE(index.insert(hash * 0x9E3779B97F4A7C15ULL));
    ASSERT_FALSE(index.insert(hash * 0x9E3779B97F4A7C15ULL));
  }
  EXPECT_TRUE(index.contains(0));
  EXPECT_EQ(index.find(0, [](std::size_t) { return true; }), 0u);
}

}  // namespace
