/*
 * Ties each fault kind to the exception it throws, to the check that recognises that exception,
 * and to its name in test output. throwFault() and isInjected() have to change together, since the
 * check accepts just what the first one throws.
 */
#include "support/faults/FaultKind.h"

#include <cstring>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include "support/faults/InjectedHostFault.h"

void throwFault(FaultKind kind) {
  switch (kind) {
    case FaultKind::kRuntimeError:
      throw std::runtime_error(kInjectedFaultMessage);
    case FaultKind::kDerivedRuntimeError:
      throw InjectedHostFault(kInjectedFaultMessage);
    case FaultKind::kBadAlloc:
      break;
  }
  // Also catches a value outside the enum, so that this [[noreturn]] function cannot return.
  throw std::bad_alloc();
}

bool isInjected(std::exception const& error, FaultKind kind) {
  switch (kind) {
    case FaultKind::kRuntimeError:
      // Compares the exact dynamic class, so an InjectedHostFault does not pass for the
      // std::runtime_error it derives from.
      return typeid(error) == typeid(std::runtime_error) &&
             std::strcmp(error.what(), kInjectedFaultMessage) == 0;
    case FaultKind::kDerivedRuntimeError:
      return typeid(error) == typeid(InjectedHostFault) &&
             std::strcmp(error.what(), kInjectedFaultMessage) == 0;
    case FaultKind::kBadAlloc:
      break;
  }
  // std::bad_alloc is thrown without a message of ours, so the class alone decides.
  return typeid(error) == typeid(std::bad_alloc);
}

char const* faultKindName(FaultKind kind) {
  switch (kind) {
    case FaultKind::kRuntimeError:
      return "RuntimeError";
    case FaultKind::kDerivedRuntimeError:
      return "DerivedRuntimeError";
    case FaultKind::kBadAlloc:
      return "BadAlloc";
  }
  return "?";
}

std::ostream& operator<<(std::ostream& out, FaultKind kind) {
  return out << faultKindName(kind);
}
