#ifndef VORN_MODEL_ACCEPT_ANY_H_
#define VORN_MODEL_ACCEPT_ANY_H_

// The visitor filter that accepts every entry.
template <class E>
struct AcceptAny {
  bool operator()(E const&) const { return true; }
};

#endif  // VORN_MODEL_ACCEPT_ANY_H_
