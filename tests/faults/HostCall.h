#ifndef VORN_TESTS_FAULTS_HOST_CALL_H_
#define VORN_TESTS_FAULTS_HOST_CALL_H_

#include <string>

// The operations through which the library calls into the host, each one a
// point where a fault can be injected.
enum class HostOp {
  kGetObject,
  kGetEntries,
  kApply,
  kChangedParameters,
  kGetCallback,
  kGetCallbackNamesWithAspect,
  kGetNewCallbackNamesWithAspect,
  kClearNewCallbackNames,
  kCallbackAspect,
  kSetPending,
  kReplaceAffectedExprParams,
  kPrint,
  kRegisterObjectSource,
  kNodeChanged,
};

// One call into the host: the operation and what it was called for (a path,
// a callback name, a node name).
struct HostCall {
  HostOp op;
  std::string detail;
};

// The operation's name, as the host declares it.
char const* hostOpName(HostOp op);

#endif  // VORN_TESTS_FAULTS_HOST_CALL_H_
