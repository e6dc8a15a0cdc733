#ifndef VORN_TESTS_SUPPORT_FAULTS_FAULT_KIND_H_
#define VORN_TESTS_SUPPORT_FAULTS_FAULT_KIND_H_

#include <exception>
#include <ostream>

// What an injected fault throws: the one set of exceptions that the tests and
// the fuzzers inject, each with the message kInjectedFaultMessage.
enum class FaultKind {
  kRuntimeError,         // std::runtime_error
  kDerivedRuntimeError,  // InjectedHostFault, derived from std::runtime_error
  kBadAlloc,             // std::bad_alloc
};

// Every kind, for suites that run once per kind; with operator<< below,
// ::testing::PrintToStringParamName() names each run after its kind.
inline constexpr FaultKind kEveryFaultKind[] = {
    FaultKind::kRuntimeError, FaultKind::kDerivedRuntimeError, FaultKind::kBadAlloc};

// The message of every injected std::runtime_error and InjectedHostFault.
inline constexpr char kInjectedFaultMessage[] = "injected host fault";

// Throws the exception of `kind`.
[[noreturn]] void throwFault(FaultKind kind);

// Whether `error` is the exception that throwFault(kind) throws: the same
// class, and for the two runtime errors the same message.
bool isInjected(std::exception const& error, FaultKind kind);

// The kind's name, fit for a test name: "RuntimeError", "DerivedRuntimeError",
// "BadAlloc".
char const* faultKindName(FaultKind kind);

// Writes faultKindName(kind), so that test output names the kind.
std::ostream& operator<<(std::ostream& out, FaultKind kind);

#endif  // VORN_TESTS_SUPPORT_FAULTS_FAULT_KIND_H_
