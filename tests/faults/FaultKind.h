#ifndef VORN_TESTS_FAULTS_FAULT_KIND_H_
#define VORN_TESTS_FAULTS_FAULT_KIND_H_

#include <ostream>

// What an injected fault throws.
enum class FaultKind {
  kRuntimeError,         // std::runtime_error
  kDerivedRuntimeError,  // InjectedHostFault, derived from std::runtime_error
  kBadAlloc,             // std::bad_alloc
};

// Every kind, for suites that run once per kind; with operator<< below,
// ::testing::PrintToStringParamName() names each run after its kind.
inline constexpr FaultKind kEveryFaultKind[] = {
    FaultKind::kRuntimeError, FaultKind::kDerivedRuntimeError, FaultKind::kBadAlloc};

// The kind's name, fit for a test name: "RuntimeError", "DerivedRuntimeError",
// "BadAlloc".
char const* faultKindName(FaultKind kind);

// Writes faultKindName(kind), so that test output names the kind.
std::ostream& operator<<(std::ostream& out, FaultKind kind);

#endif  // VORN_TESTS_FAULTS_FAULT_KIND_H_
