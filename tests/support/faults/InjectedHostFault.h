#ifndef VORN_TESTS_SUPPORT_FAULTS_INJECTED_HOST_FAULT_H_
#define VORN_TESTS_SUPPORT_FAULTS_INJECTED_HOST_FAULT_H_

#include <stdexcept>

// A host error of a class derived from std::runtime_error, so that a test can
// tell whether the library let it pass unchanged or caught and replaced it.
class InjectedHostFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

#endif  // VORN_TESTS_SUPPORT_FAULTS_INJECTED_HOST_FAULT_H_
