// The loader's value tree: each value kept as the parser gave it, the members
// of an object found and listed in the order of their names, and a member
// name given twice refused however many members the object has.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tools/scenario/JsonTree.h"

namespace {

// The names "m0" ... of `count` members, in an order that is neither theirs
// nor its reverse.
std::vector<std::string> scrambledNames(std::size_t count) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i)
    names.push_back("m" + std::to_string((i * 7919) % count));
  return names;
}

// The elements of an array, in order.
std::vector<JsonValue> elementsOf(JsonValue array) {
  std::vector<JsonValue> elements;
  for (JsonValue const element : array.elements())
    elements.push_back(element);
  EXPECT_EQ(elements.size(), array.size());
  return elements;
}

TEST(JsonTreeTest, KeepsEachValueAsGivenAndEachArraysElementsInOrder) {
  // [null, true, MIN, MAX, -0.5, "a\0b", "", {}, [1, [2]], {"k": [3, {}]}, "last"]
  JsonTree tree;
  tree.openArray();
  tree.null();
  tree.boolean(true);
  tree.signedInteger(std::numeric_limits<std::int64_t>::min());
  tree.unsignedInteger(std::numeric_limits<std::uint64_t>::max());
  tree.number(-0.5);
  tree.string(std::string_view("a\0b", 3));
  tree.string("");
  tree.openObject();
  tree.close();
  tree.openArray();
  tree.unsignedInteger(1);
  tree.openArray();
  tree.unsignedInteger(2);
  tree.close();
  tree.close();
  tree.openObject();
  ASSERT_TRUE(tree.name("k"));
  tree.openArray();
  tree.unsignedInteger(3);
  tree.openObject();
  tree.close();
  tree.close();
  tree.close();
  tree.string("last");
  tree.close();
  ASSERT_TRUE(tree.complete());

  JsonValue const root = tree.root();
  ASSERT_TRUE(root.isArray());
  EXPECT_EQ(root.typeName(), std::string("array"));
  std::vector<JsonValue> const values = elementsOf(root);
  ASSERT_EQ(values.size(), 11u);
  EXPECT_TRUE(values[0].isNull());
  EXPECT_EQ(values[0].typeName(), std::string("null"));
  EXPECT_TRUE(values[1].boolean());
  EXPECT_EQ(values[1].typeName(), std::string("boolean"));
  EXPECT_EQ(values[2].type(), JsonValue::Type::kSigned);
  EXPECT_EQ(values[2].signedInteger(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(values[3].type(), JsonValue::Type::kUnsigned);
  EXPECT_EQ(values[3].unsignedInteger(), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(values[4].type(), JsonValue::Type::kFloat);
  EXPECT_EQ(values[4].number(), -0.5);
  for (std::size_t i = 2; i < 5; ++i) {
    EXPECT_TRUE(values[i].isNumber());
    EXPECT_EQ(values[i].typeName(), std::string("number"));
  }
  EXPECT_EQ(values[5].string(), std::string_view("a\0b", 3));
  EXPECT_EQ(values[5].typeName(), std::string("string"));
  EXPECT_EQ(values[6].string(), "");
  EXPECT_TRUE(values[7].isObject());
  EXPECT_EQ(values[7].size(), 0u);
  EXPECT_EQ(values[7].typeName(), std::string("object"));
  EXPECT_FALSE(values[7].find("").has_value());

  std::vector<JsonValue> const nested = elementsOf(values[8]);
  ASSERT_EQ(nested.size(), 2u);
  EXPECT_EQ(nested[0].unsignedInteger(), 1u);
  ASSERT_EQ(elementsOf(nested[1]).size(), 1u);
  EXPECT_EQ(elementsOf(nested[1])[0].unsignedInteger(), 2u);

  ASSERT_EQ(values[9].size(), 1u);
  EXPECT_EQ(values[9].member(0).name(), "k");
  std::vector<JsonValue> const inMember = elementsOf(*values[9].find("k"));
  ASSERT_EQ(inMember.size(), 2u);
  EXPECT_EQ(inMember[0].unsignedInteger(), 3u);
  EXPECT_TRUE(inMember[1].isObject());
  EXPECT_EQ(inMember[1].name(), "");

  EXPECT_EQ(values[10].string(), "last");
}

// Around the number of members compared one by one and well past it, where
// the names go into a hash table that grows; a check of each name against
// every other would make the largest case take far longer than the rest.
TEST(JsonTreeTest, RefusesEveryNameGivenTwiceAndListsTheMembersInNameOrder) {
  for (std::size_t count : {1u, 2u, 7u, 8u, 9u, 16u, 17u, 33u, 1000u, 50000u}) {
    SCOPED_TRACE("members: " + std::to_string(count));
    std::vector<std::string> const names = scrambledNames(count);
    JsonTree tree;
    tree.openObject();
    for (std::size_t i = 0; i < count; ++i) {
      ASSERT_TRUE(tree.name(names[i]));
      tree.unsignedInteger(i);
      if (count <= 1000 || i % 997 == 0) {
        EXPECT_FALSE(tree.name(names[i]));
        EXPECT_FALSE(tree.name(names[i / 2]));
      }
    }
    EXPECT_FALSE(tree.name(names.back()));
    EXPECT_FALSE(tree.name(names.front()));
    tree.close();
    ASSERT_TRUE(tree.complete());

    JsonValue const object = tree.root();
    ASSERT_EQ(object.size(), count);
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < count; ++i)
      ASSERT_EQ(object.member(i).name(), sorted[i]);
    for (std::size_t i = 0; i < count; ++i) {
      std::optional<JsonValue> const found = object.find(names[i]);
      ASSERT_TRUE(found.has_value());
      ASSERT_EQ(found->unsignedInteger(), i);
      ASSERT_EQ(found->name(), names[i]);
    }
    EXPECT_FALSE(object.find("m").has_value());
    EXPECT_FALSE(object.find("m" + std::to_string(count)).has_value());
    EXPECT_FALSE(object.find("").has_value());
  }
}

// Objects with many members nested in one with many, one after another at
// the same depth: each object's names are its own.
TEST(JsonTreeTest, KeepsTheNamesOfEachObjectApartAtEveryDepth) {
  std::size_t const count = 40;
  std::vector<std::string> const names = scrambledNames(count);
  JsonTree tree;
  tree.openObject();
  for (std::size_t i = 0; i < count; ++i) {
    ASSERT_TRUE(tree.name(names[i]));
    tree.openObject();
    for (std::size_t j = 0; j < count; ++j) {
      ASSERT_TRUE(tree.name(names[j])) << "inner " << j << " of outer " << i;
      tree.null();
    }
    EXPECT_FALSE(tree.name(names[0]));
    tree.close();
    for (std::size_t j = 0; j <= i; ++j)
      ASSERT_FALSE(tree.name(names[j])) << "outer " << j << " after " << i;
  }
  tree.close();
  ASSERT_TRUE(tree.complete());
  ASSERT_EQ(tree.root().size(), count);
  EXPECT_EQ(tree.root().find(names[3])->size(), count);
}

TEST(JsonTreeTest, RefusedNameLeavesTheTreeAsItWas) {
  JsonTree tree;
  tree.openObject();
  ASSERT_TRUE(tree.name("b"));
  tree.string("first");
  EXPECT_FALSE(tree.name("b"));
  ASSERT_TRUE(tree.name("a"));
  tree.string("second");
  tree.close();
  JsonValue const object = tree.root();
  ASSERT_EQ(object.size(), 2u);
  EXPECT_EQ(object.member(0).name(), "a");
  EXPECT_EQ(object.member(0).string(), "second");
  EXPECT_EQ(object.member(1).name(), "b");
  EXPECT_EQ(object.member(1).string(), "first");
}

TEST(JsonTreeTest, ClearedTreeIsBuiltAfresh) {
  JsonTree tree;
  for (std::string const name : {"x", "y"}) {
    SCOPED_TRACE(name);
    tree.clear();
    EXPECT_FALSE(tree.complete());
    tree.openObject();
    ASSERT_TRUE(tree.name(name));
    tree.string(name + name);
    ASSERT_FALSE(tree.complete());
    tree.close();
    ASSERT_TRUE(tree.complete());
    ASSERT_EQ(tree.root().size(), 1u);
    EXPECT_EQ(tree.root().member(0).name(), name);
    EXPECT_EQ(tree.root().find(name)->string(), name + name);
  }
}

}  // namespace
