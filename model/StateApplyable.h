#ifndef VORN_MODEL_STATE_APPLYABLE_H_
#define VORN_MODEL_STATE_APPLYABLE_H_

#include <utility>

// Turns a function object into a visitor with selector N: apply(entry) calls
// f(entry) when filter(entry) is true, then returns `state`. The library's
// function objects never change `state`, so their visits return false.
template <class F, int N, class Filter>
class StateApplyable {
 public:
  StateApplyable(F f, Filter filter) : f_(std::move(f)), filter_(std::move(filter)) {}

  template <class E>
  bool apply(E const& entry) {
    if (filter_(entry))
      f_(entry);
    return state_;
  }

 private:
  F f_;
  Filter filter_;
  bool state_ = false;
};

#endif  // VORN_MODEL_STATE_APPLYABLE_H_
