#ifndef VORN_TESTS_CONFORMANCE_SHARED_SET_CHANGE_H_
#define VORN_TESTS_CONFORMANCE_SHARED_SET_CHANGE_H_

#include <unordered_set>

#include "host/IModelChange.h"
#include "host/ParameterPath.h"

// A change that lists a set it does not own, which its maker refills for
// every change: the break kChangesShareOneSet.
class SharedSetChange : public IModelChange {
 public:
  // REQUIRES: `parameters` outlives the change.
  explicit SharedSetChange(std::unordered_set<ParameterPath> const& parameters)
      : parameters_(parameters) {}

  std::unordered_set<ParameterPath> const& changedParameters() const override {
    return parameters_;
  }

 private:
  std::unordered_set<ParameterPath> const& parameters_;
};

#endif  // VORN_TESTS_CONFORMANCE_SHARED_SET_CHANGE_H_
