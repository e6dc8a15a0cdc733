#ifndef VORN_TESTS_FAULTS_FAULT_KIND_H_
#define VORN_TESTS_FAULTS_FAULT_KIND_H_

#include <ostream>

// What an injected fault throws.
enum class FaultKind {
  kRuntimeError,         // std::runtime_error
  kDerivedRuntimeError,  // InjectedHostFault, derived from std::runtime_error
  kBadAlloc,             // std::bad_alloc
};

// The kind's name, fit for a test name: "RuntimeError", "DerivedRuntimeError",
// "BadAlloc".
char const* faultKindName(FaultKind kind);

// Writes faultKindName(kind), so that test output names the kind.
std::ostream& operator<<(std::ostream& out, FaultKind kind);

#endif  // VORN_TESTS_FAULTS_FAULT_KIND_H_
