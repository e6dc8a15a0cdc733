#ifndef VORN_MODEL_REAL_PARAMETER_H_
#define VORN_MODEL_REAL_PARAMETER_H_

#include <utility>

#include <boost/variant.hpp>
#include "model/Expression.h"
#include "model/PlainText.h"
#include "model/Unset.h"

// A real parameter: it holds Unset, a double, an Expression or PlainText,
// at indexes 0 to 3.
// A default-constructed one holds Unset. It is built only from one of its
// alternatives, as the exact type: no other argument converts silently (a
// text to a bool, a double to an int).
struct RealParameter {
  using Alternatives = boost::variant<Unset, double, Expression, PlainText>;

  RealParameter() = default;
  RealParameter(Unset unset) : value(unset) {}
  RealParameter(double real) : value(real) {}
  RealParameter(Expression expression) : value(std::move(expression)) {}
  RealParameter(PlainText text) : value(std::move(text)) {}
  template <class T>
  RealParameter(T) = delete;

  bool operator==(RealParameter const& other) const { return value == other.value; }
  bool operator!=(RealParameter const& other) const { return !(*this == other); }

  Alternatives value;
};

#endif  // VORN_MODEL_REAL_PARAMETER_H_
