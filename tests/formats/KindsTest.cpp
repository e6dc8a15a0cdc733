// The table of kinds names each alternative of ParameterValue once, and
// every name leads back to its alternative.
#include "formats/Kinds.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(KindsTest, EachAlternativeHasTheNameScenarioFilesAndTapesGiveIt) {
  char const* const expected[] = {"Real",        "Integer",     "Logical",
                                  "String",      "RealTriplet", "RealList",
                                  "IntegerList", "LogicalList", "StringList"};
  ASSERT_EQ(kKindCount, sizeof expected / sizeof expected[0]);
  for (std::size_t which = 0; which < kKindCount; ++which) {
    SCOPED_TRACE(expected[which]);
    EXPECT_STREQ(kindName(which), expected[which]);
    EXPECT_EQ(kindIndex(expected[which]), which);
    ParameterValue const value = valueOfKind(which);
    EXPECT_EQ(static_cast<std::size_t>(value.which()), which);
    EXPECT_STREQ(kindName(value), expected[which]);
  }
  EXPECT_EQ(kindNamesText(),
            "Real, Integer, Logical, String, RealTriplet, RealList, IntegerList, LogicalList and "
            "StringList");
}

TEST(KindsTest, ANameOfNoKindFindsNone) {
  for (char const* name : {"", "real", "REAL", "Real ", "Triplet", "List", "RealTriplets"})
    EXPECT_FALSE(kindIndex(name)) << name;
}

TEST(KindsTest, AValueOfAKindHoldsNothingYet) {
  EXPECT_TRUE(valueOfKind(0) == ParameterValue(RealParameter()));
  EXPECT_TRUE(valueOfKind(3) == ParameterValue(StringParameter()));
  EXPECT_TRUE(valueOfKind(4) == ParameterValue(RealTripletParameter{}));
  EXPECT_TRUE(valueOfKind(8) == ParameterValue(StringListParameter{}));
}

}  // namespace
