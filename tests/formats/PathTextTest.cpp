// A path's text form reads back as the path, for every path that has one,
// and a path that has none is refused rather than written as another.
#include "formats/PathText.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(PathTextTest, EveryPathWithATextFormReadsBackFromIt) {
  struct Case {
    ObjectPath path;
    char const* text;
  };
  Case const cases[] = {
      {ObjectPath("/"), "/"},
      {ObjectPath({{"Plant", "p1"}, {"Pump", ""}}, ""), "/Plant:p1/Pump"},
      {ObjectPath({{"Plant", "p1"}, {"", ""}}, ""), "/Plant:p1//"},
      {ObjectPath({{"", ""}}, ""), "//"},
      {ObjectPath({{"", ""}, {"", ""}}, ""), "///"},
      {ObjectPath({{"", "x"}}, ""), "/:x"},
      {ObjectPath({{"A", "x:y"}}, ""), "/A:x:y"},
      {ObjectPath({{"*", "Plant"}, {"*", ""}}, ""), "/*:Plant/*"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(pathHasText(c.path));
    EXPECT_EQ(pathText(c.path), c.text);
    ObjectPath const read(pathText(c.path));
    EXPECT_EQ(read.getLevels(), c.path.getLevels());
  }
}

TEST(PathTextTest, APathThatNoTextHoldsIsRefused) {
  ObjectPath const cases[] = {
      ObjectPath({{"Pump:x", ""}}, ""), ObjectPath({{"Pump:x", "y"}}, ""),
      ObjectPath({{"a/b", ""}}, ""),    ObjectPath({{"a", "b/c"}}, ""),
      ObjectPath({}, "Plant"),
  };
  for (ObjectPath const& path : cases) {
    SCOPED_TRACE(path.str());
    EXPECT_FALSE(pathHasText(path));
    EXPECT_THROW(pathText(path), std::invalid_argument);
  }
}

}  // namespace
