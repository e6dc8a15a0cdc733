#ifndef VORN_MODEL_STATE_APPLYABLE_H_
#define VORN_MODEL_STATE_APPLYABLE_H_

#include <utility>

// Turns a function object into a visitor with selector N: apply(entry) calls
// f(entry) when filter(entry) is true, then returns `state`. The library's
// function objects never change `state`, so their visits return false.
template <class F, int N, class Filter>
class StateApplyable {
 public:
  StateApplyable(F function, Filter entryFilter)
      : f(std::move(function)), filter(std::move(entryFilter)) {}

  template <class E>
  bool apply(E const& entry) {
    if (filter(entry))
      f(entry);
    return state;
  }

 private:
  F f;
  Filter filter;
  bool state = false;
};

#endif  // VORN_MODEL_STATE_APPLYABLE_H_
