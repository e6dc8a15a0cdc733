/*
 * Pins down the parameter value variant: which inputs each kind accepts, the index of each kind
 * and alternative, and which values count as holding an expression. Construction rules are checked
 * at compile time, the rest through tables of cases that read which() or call hasExpression. The
 * last test shows that copies are deep, by changing a copy and then the original and looking at
 * the other side each time.
 */
#include "model/ParameterValue.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "model/hasExpression.h"

namespace {

// Each kind is built only from its own alternatives as exact types.
static_assert(!std::is_constructible<LogicalParameter, char const*>::value, "text to bool");
// Ordinary C++ conversions would allow this and the int to double case below, silently cutting off
// or changing the type of a number. Callers therefore write 0.0, not 0, for a real.
static_assert(!std::is_constructible<IntegerParameter, double>::value, "double to int");
static_assert(!std::is_constructible<RealParameter, int>::value, "int to double");
static_assert(!std::is_constructible<RealParameter, std::string>::value, "text to double");
// Distinct types are what lets the variant tell a triplet from a list, and an expression from
// plain text, when the contents are the same.
static_assert(!std::is_same<RealTripletParameter, RealListParameter>::value, "distinct kinds");
static_assert(!std::is_same<Expression, PlainText>::value, "distinct alternatives");

struct ExpressionCase {
  char const* what;
  ParameterValue value;
  bool expected;
};

TEST(HasExpressionTest, TellsWhetherAValueHoldsAnExpression) {
  Expression const expr{"a + 1"};
  // The held alternative decides, not the text: plain text "a + 1" does not count, while an
  // expression with empty text does. In triplets and lists a single expression is enough, so it is
  // placed first, in the middle and last; an empty list has none.
  std::vector<ExpressionCase> const cases = {
      {"default value", ParameterValue(), false},

      {"real unset", RealParameter(Unset()), false},
      {"real 0", RealParameter(0.0), false},
      {"real value", RealParameter(2.5), false},
      {"real expression", RealParameter(expr), true},
      {"real expression with empty text", RealParameter(Expression{""}), true},
      {"real plain text", RealParameter(PlainText{"a + 1"}), false},

      {"integer unset", IntegerParameter(Unset()), false},
      {"integer 0", IntegerParameter(0), false},
      {"integer expression", IntegerParameter(expr), true},

      {"logical unset", LogicalParameter(Unset()), false},
      {"logical false", LogicalParameter(false), false},
      {"logical true", LogicalParameter(true), false},
      {"logical expression", LogicalParameter(expr), true},

      {"string unset", StringParameter(Unset()), false},
      {"string that reads like an expression", StringParameter("a + 1"), false},

      {"empty triplet", RealTripletParameter{}, false},
      {"triplet of values", RealTripletParameter{{1.0, 2.0, 3.0}}, false},
      {"triplet with expression in the middle", RealTripletParameter{{1.0, expr, 3.0}}, true},

      {"empty real list", RealListParameter{}, false},
      {"real list of plain texts", RealListParameter{{PlainText{"x"}, PlainText{""}}}, false},
      {"real list with expression last", RealListParameter{{1.0, Unset(), 0.0, expr}}, true},

      {"integer list of unset", IntegerListParameter{{Unset(), Unset()}}, false},
      {"integer list with expression first", IntegerListParameter{{expr, 4}}, true},

      {"empty logical list", LogicalListParameter{}, false},
      {"logical list with expression last", LogicalListParameter{{false, true, expr}}, true},

      {"empty string list", StringListParameter{}, false},
      {"string list of texts", StringListParameter{{"a + 1", Unset(), ""}}, false},
  };
  for (ExpressionCase const& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(hasExpression(c.value), c.expected);
  }
}

// kind is the zero-based position of the type in the variant's list, as which() reports it.
struct KindCase {
  char const* what;
  ParameterValue value;
  int kind;
};

// Inserting or reordering kinds in the variant shifts these numbers and fails here.
TEST(ParameterValueTest, KindsAreInTheirFixedOrder) {
  std::vector<KindCase> const cases = {
      {"real", RealParameter(), 0},
      {"integer", IntegerParameter(), 1},
      {"logical", LogicalParameter(), 2},
      {"string", StringParameter(), 3},
      {"real triplet", RealTripletParameter(), 4},
      {"real list", RealListParameter(), 5},
      {"integer list", IntegerListParameter(), 6},
      {"logical list", LogicalListParameter(), 7},
      {"string list", StringListParameter(), 8},
  };
  for (KindCase const& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.value.which(), c.kind);
  }

  // A default-constructed boost::variant builds its first type, so an untouched value is a real
  // whose own variant is unset. The assertion guards the get below, which throws if another kind
  // is held.
  ParameterValue const defaulted;
  ASSERT_EQ(defaulted.which(), 0);
  EXPECT_EQ(boost::get<RealParameter>(defaulted).value.which(), 0);
}

TEST(ParameterValueTest, ScalarAlternativesAreInTheirFixedOrder) {
  struct AlternativeCase {
    char const* what;
    int held;
    int expected;
  };
  // Index 0 is unset and 1 the value in all four scalar kinds. LogicalParameter(false) and an
  // empty std::string must land on 1: a false or empty value is still a value.
  std::vector<AlternativeCase> const cases = {
      {"real default", RealParameter().value.which(), 0},
      {"real unset", RealParameter(Unset()).value.which(), 0},
      {"real value", RealParameter(1.5).value.which(), 1},
      {"real expression", RealParameter(Expression{"e"}).value.which(), 2},
      {"real plain text", RealParameter(PlainText{"t"}).value.which(), 3},
      {"integer default", IntegerParameter().value.which(), 0},
      {"integer value", IntegerParameter(3).value.which(), 1},
      {"integer expression", IntegerParameter(Expression{"e"}).value.which(), 2},
      {"logical default", LogicalParameter().value.which(), 0},
      {"logical value", LogicalParameter(false).value.which(), 1},
      {"logical expression", LogicalParameter(Expression{"e"}).value.which(), 2},
      {"string default", StringParameter().value.which(), 0},
      {"string from a literal", StringParameter("text").value.which(), 1},
      {"string from a std::string", StringParameter(std::string()).value.which(), 1},
  };
  for (AlternativeCase const& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.held, c.expected);
  }
  EXPECT_EQ(boost::get<std::string>(StringParameter("text").value), "text");
  // Zero is likewise kept as a value; this get would throw if it had been stored as unset.
  EXPECT_EQ(boost::get<int>(IntegerParameter(0).value), 0);
}

TEST(ParameterValueTest, CopiesShareNoStorage) {
  ParameterValue original = RealListParameter{{1.0, Expression{"a"}}};
  ParameterValue copy = original;
  // Both a replaced element and a grown vector are tried on the copy, since shared storage could
  // show through either.
  boost::get<RealListParameter>(copy).values[1] = RealParameter(2.0);
  boost::get<RealListParameter>(copy).values.push_back(RealParameter(3.0));

  // This reference points into original and must not be used after original is given another kind
  // further down, which destroys the list.
  RealListParameter const& kept = boost::get<RealListParameter>(original);
  ASSERT_EQ(kept.values.size(), 2u);
  EXPECT_EQ(boost::get<Expression>(kept.values[1].value).text, "a");
  EXPECT_TRUE(hasExpression(original));
  EXPECT_FALSE(hasExpression(copy));

  // Starts as an integer, kind 1, so the assignment has to switch the kind to 5 as well as copy
  // the elements.
  ParameterValue assigned = IntegerParameter(Expression{"b"});
  assigned = original;
  EXPECT_EQ(assigned.which(), 5);
  // Now the source changes, to kind 8, and the assigned value must keep its kind and both
  // elements.
  original = StringListParameter{{"x"}};
  EXPECT_EQ(assigned.which(), 5);
  EXPECT_EQ(boost::get<RealListParameter>(assigned).values.size(), 2u);
  EXPECT_EQ(original.which(), 8);
}

}  // namespace
