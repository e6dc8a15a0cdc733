/*
 * Finds expressions by dispatching on the parameter kind: scalars are tested directly, triplets
 * and lists element by element with the same scalar test.
 */
#include "model/hasExpression.h"

#include <algorithm>

namespace {

template <class Scalar>
bool holdsExpression(Scalar const& scalar) {
  // The pointer form of boost::get yields null for another alternative, where the reference form
  // would throw.
  return boost::get<Expression>(&scalar.value) != nullptr;
}

template <class List>
bool anyExpression(List const& list) {
  // An empty list gives false.
  return std::any_of(list.values.begin(), list.values.end(),
                     [](auto const& element) { return holdsExpression(element); });
}

// A kind added to ParameterValue needs its own overload here.
struct ExpressionTest : boost::static_visitor<bool> {
  bool operator()(RealParameter const& p) const { return holdsExpression(p); }
  bool operator()(IntegerParameter const& p) const { return holdsExpression(p); }
  bool operator()(LogicalParameter const& p) const { return holdsExpression(p); }
  // Its variant has no Expression alternative to ask for, so the answer is fixed.
  bool operator()(StringParameter const&) const { return false; }
  bool operator()(RealTripletParameter const& p) const { return anyExpression(p); }
  bool operator()(RealListParameter const& p) const { return anyExpression(p); }
  bool operator()(IntegerListParameter const& p) const { return anyExpression(p); }
  bool operator()(LogicalListParameter const& p) const { return anyExpression(p); }
  bool operator()(StringListParameter const&) const { return false; }
};

}  // namespace

bool hasExpression(ParameterValue const& value) {
  return boost::apply_visitor(ExpressionTest(), value);
}
