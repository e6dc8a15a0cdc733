#ifndef VORN_TESTS_SUPPORT_FAULTS_HOST_OP_H_
#define VORN_TESTS_SUPPORT_FAULTS_HOST_OP_H_

#include <cstring>

#include "formats/TapeOperation.h"

// The operations through which the library calls into the host, each one a
// point where a fault can be injected: the tape's operations from
// kGetObject to kNodeChanged, named by tapeOperationName().
using HostOp = TapeOperation;

// The operation's name as the host declares it ("getObject"): its tape
// name without the interface.
inline char const* hostOpName(HostOp op) {
  return std::strstr(tapeOperationName(op), "::") + 2;
}

#endif  // VORN_TESTS_SUPPORT_FAULTS_HOST_OP_H_
