#ifndef VORN_TESTS_SUPPORT_FAULTS_HOST_OP_H_
#define VORN_TESTS_SUPPORT_FAULTS_HOST_OP_H_

#include "formats/TapeOperation.h"

// The operations through which the library calls into the host, each one a
// point where a fault can be injected: the tape's operations from
// kGetObject to kNodeChanged, named by tapeOperationName().
using HostOp = TapeOperation;

#endif  // VORN_TESTS_SUPPORT_FAULTS_HOST_OP_H_
