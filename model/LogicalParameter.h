#ifndef VORN_MODEL_LOGICAL_PARAMETER_H_
#define VORN_MODEL_LOGICAL_PARAMETER_H_

#include <utility>

#include <boost/variant.hpp>
#include "model/Expression.h"
#include "model/Unset.h"

// A logical parameter: it holds Unset, a bool or an Expression, at indexes
// 0 to 2.
// A default-constructed one holds Unset. It is built only from one of its
// alternatives, as the exact type: no other argument converts silently (a
// text to a bool, a double to an int).
struct LogicalParameter {
  using Alternatives = boost::variant<Unset, bool, Expression>;

  LogicalParameter() = default;
  LogicalParameter(Unset unset) : value(unset) {}
  LogicalParameter(bool logical) : value(logical) {}
  LogicalParameter(Expression expression) : value(std::move(expression)) {}
  template <class T>
  LogicalParameter(T) = delete;

  bool operator==(LogicalParameter const& other) const { return value == other.value; }
  bool operator!=(LogicalParameter const& other) const { return !(*this == other); }

  Alternatives value;
};

#endif  // VORN_MODEL_LOGICAL_PARAMETER_H_
