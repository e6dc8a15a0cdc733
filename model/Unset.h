#ifndef VORN_MODEL_UNSET_H_
#define VORN_MODEL_UNSET_H_

// The alternative of a parameter that has no value.
struct Unset {
  bool operator==(Unset const&) const { return true; }
};

#endif  // VORN_MODEL_UNSET_H_
