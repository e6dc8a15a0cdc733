#ifndef VORN_TESTS_SUPPORT_FAULTS_HOST_CALL_H_
#define VORN_TESTS_SUPPORT_FAULTS_HOST_CALL_H_

#include <string>

#include "support/faults/HostOp.h"

// One call into the host: the operation and what it was called for (a path,
// a callback name, a node name).
struct HostCall {
  HostOp op;
  std::string detail;
};

#endif  // VORN_TESTS_SUPPORT_FAULTS_HOST_CALL_H_
