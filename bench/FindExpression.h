#ifndef VORN_BENCH_FIND_EXPRESSION_H_
#define VORN_BENCH_FIND_EXPRESSION_H_

#include <string>

#include "model/ModelEntryT.h"
#include "model/ParameterValue.h"
#include "model/hasExpression.h"

// The baselines' visitor function for one changed parameter: looks the
// parameter up in the presented entry by name and sets *found to whether its
// value holds an expression. `name` and `found` must outlive the visit.
class FindExpression {
 public:
  FindExpression(std::string const& name, bool* found) : name_(&name), found_(found) {}

  void operator()(ModelEntryT<ParameterValue> const& entry) const {
    auto const parameter = entry.parameters.find(*name_);
    *found_ = parameter != entry.parameters.end() && hasExpression(parameter->second);
  }

 private:
  std::string const* name_;
  bool* found_;
};

#endif  // VORN_BENCH_FIND_EXPRESSION_H_
