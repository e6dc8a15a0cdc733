// The table of kinds names each alternative of ParameterValue once, and
// every name leads back to its alternative.
#include "formats/Kinds.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

// Goes from each index to its name, from the name back to the index, and to a new value whose
// which() must be that index, so the name table has to follow the order of the variant's
// alternatives. The other tests look up names of no kind, check that a new value of a kind is
// unset or empty, and compare values with sameValue(), which unlike == takes a NaN for itself.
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
  // A name has to match as a whole: other case, a trailing space, or a part or extension of a real
  // name finds nothing.
  for (char const* name : {"", "real", "REAL", "Real ", "Triplet", "List", "RealTriplets"})
    EXPECT_FALSE(kindIndex(name)) << name;
}

TEST(KindsTest, AValueOfAKindHoldsNothingYet) {
  // The indexes follow the order of the names above: 0 is Real, 3 String, 4 RealTriplet and 8
  // StringList.
  EXPECT_TRUE(valueOfKind(0) == ParameterValue(RealParameter()));
  EXPECT_TRUE(valueOfKind(3) == ParameterValue(StringParameter()));
  EXPECT_TRUE(valueOfKind(4) == ParameterValue(RealTripletParameter{}));
  EXPECT_TRUE(valueOfKind(8) == ParameterValue(StringListParameter{}));
}

TEST(KindsTest, TheSameValueIsOfOneKindAndAlternativeWithEqualContentsAndANaNIsItself) {
  double const nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    char const* name;
    ParameterValue a;
    ParameterValue b;
    bool same;
  };
  Case const cases[] = {
      {"a NaN", RealParameter(nan), RealParameter(nan), true},
      {"NaNs in a list", RealListParameter{{RealParameter(nan)}},
       RealListParameter{{RealParameter(nan)}}, true},
      {"equal reals", RealParameter(1.5), RealParameter(1.5), true},
      {"a NaN and a number", RealParameter(nan), RealParameter(0.0), false},
      {"two kinds of one element", RealTripletParameter{}, RealListParameter{}, false},
      {"unset and a plain text", RealParameter(), RealParameter(PlainText{""}), false},
      {"an expression and a plain text of one text", RealParameter(Expression{"x"}),
       RealParameter(PlainText{"x"}), false},
      {"lists of other lengths", IntegerListParameter{{IntegerParameter(1)}},
       IntegerListParameter{}, false},
      {"strings of other bytes", StringParameter(std::string("a")),
       StringParameter(std::string("b")), false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // Asked in both orders, so an answer that depends on which side holds the NaN or the longer
    // list fails.
    EXPECT_EQ(sameValue(c.a, c.b), c.same);
    EXPECT_EQ(sameValue(c.b, c.a), c.same);
  }
}

}  // namespace
