#include "inmemory/FlatHashIndex.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

struct Value {
  int id;
};

// The value of `id` under `hash`, or null.
Value* findId(FlatHashIndex<Value*, nullptr> const& index, std::uint64_t hash, int id) {
  return index.find(hash, [id](Value const* value) { return value->id == id; });
}

// Values that share a hash are told apart by the caller's test, and erasing
// one from the middle of their run leaves the others found.
TEST(FlatHashIndexTest, ValuesSharingAHashAreToldApartAndErasedOneByOne) {
  std::vector<Value> values{{0}, {1}, {2}, {3}, {4}};
  FlatHashIndex<Value*, nullptr> index;
  for (Value& value : values)
    index.insert(42, &value);
  EXPECT_EQ(findId(index, 42, 3), &values[3]);
  EXPECT_EQ(findId(index, 42, 7), nullptr);
  EXPECT_EQ(findId(index, 43, 3), nullptr);

  index.erase(42, &values[2]);
  index.erase(42, &values[2]);  // no longer there: nothing happens
  EXPECT_EQ(index.size(), 4u);
  EXPECT_EQ(findId(index, 42, 2), nullptr);
  for (int id : {0, 1, 3, 4})
    EXPECT_EQ(findId(index, 42, id), &values[id]) << id;
}

// A random sequence of insertions and erasures, against std::multimap: the
// index grows from its first 16 slots to many thousands, its runs wrap around
// the end of the array (few distinct hashes crowd some slots), and after each
// erasure every value left is found.
TEST(FlatHashIndexTest, FindsWhatAMultimapHoldsThroughGrowthAndErasures) {
  for (std::uint64_t distinctHashes : {7u, 100000u}) {
    SCOPED_TRACE(distinctHashes);
    std::mt19937_64 random(distinctHashes);
    std::vector<Value> values(20000);
    std::multimap<std::uint64_t, Value*> expected;
    FlatHashIndex<Value*, nullptr> index;
    for (int id = 0; id < static_cast<int>(values.size()); ++id) {
      values[id].id = id;
      std::uint64_t const hash = random() % distinctHashes * 0x100000001b3ULL;
      index.insert(hash, &values[id]);
      expected.emplace(hash, &values[id]);
      if (random() % 3 == 0) {
        auto erased = expected.begin();
        std::advance(erased, random() % expected.size());
        index.erase(erased->first, erased->second);
        EXPECT_EQ(findId(index, erased->first, erased->second->id), nullptr);
        expected.erase(erased);
      }
    }
    ASSERT_EQ(index.size(), expected.size());
    for (auto const& [hash, value] : expected)
      ASSERT_EQ(findId(index, hash, value->id), value) << value->id;
  }
}

TEST(FlatHashIndexTest, EmptyIndexFindsAndErasesNothing) {
  FlatHashIndex<Value*, nullptr> index;
  Value value{1};
  EXPECT_EQ(findId(index, 0, 1), nullptr);
  index.erase(0, &value);
  EXPECT_EQ(index.size(), 0u);
}

// An index of numbers, as the scenario loader keeps of its objects: entries
// that share a hash are told apart by their numbers as the index grows, and
// visit() renumbers each of them in place.
using Numbers = FlatHashIndex<std::size_t, SIZE_MAX>;

// Hashes that differ only in their high bits.
std::uint64_t crowded(std::size_t i) {
  return (std::uint64_t{i} << 40) | 7;
}

TEST(FlatHashIndexTest, NumbersSharingAHashAreFoundAndRenumberedThroughGrowth) {
  for (std::size_t count : {1u, 8u, 9u, 100u, 1000u}) {
    SCOPED_TRACE("entries: " + std::to_string(count));
    Numbers index;
    for (std::size_t i = 0; i < count; ++i) {
      index.insert(crowded(i), i);
      index.insert(crowded(i), count + i);  // a second entry of each hash
    }
    for (std::size_t i = 0; i < count; ++i) {
      ASSERT_EQ(index.find(crowded(i), [&](std::size_t number) { return number == i; }), i);
      ASSERT_EQ(index.find(crowded(i), [&](std::size_t number) { return number >= count; }),
                count + i);
      ASSERT_EQ(index.find(crowded(i), [](std::size_t) { return false; }), SIZE_MAX);
      ASSERT_TRUE(index.contains(crowded(i)));
    }
    EXPECT_FALSE(index.contains(crowded(count)));
    EXPECT_FALSE(index.contains(0));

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

}  // namespace
