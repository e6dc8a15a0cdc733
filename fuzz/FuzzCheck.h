#ifndef VORN_FUZZ_FUZZ_CHECK_H_
#define VORN_FUZZ_FUZZ_CHECK_H_

#include <cstdio>
#include <cstdlib>

// Stops the fuzzer with a message when an invariant does not hold; libFuzzer
// then saves the input that broke it. Unlike assert() it stays on in
// optimised builds.
inline void fuzzCheck(bool holds, char const* invariant) {
  if (holds)
    return;
  std::fprintf(stderr, "invariant broken: %s\n", invariant);
  std::abort();
}

#endif  // VORN_FUZZ_FUZZ_CHECK_H_
