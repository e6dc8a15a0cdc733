#ifndef VORN_TESTS_SUPPORT_FAULTS_HOST_OP_H_
#define VORN_TESTS_SUPPORT_FAULTS_HOST_OP_H_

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

// The operation's name, as the host declares it.
char const* hostOpName(HostOp op);

#endif  // VORN_TESTS_SUPPORT_FAULTS_HOST_OP_H_
