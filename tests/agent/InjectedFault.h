#ifndef VORN_TESTS_AGENT_INJECTED_FAULT_H_
#define VORN_TESTS_AGENT_INJECTED_FAULT_H_

#include <stdexcept>

// The exception that the test doubles throw at the point a test chooses.
class InjectedFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

#endif  // VORN_TESTS_AGENT_INJECTED_FAULT_H_
