/*
 * Turns a fault kind into text for test names and streamed output.
 */
#include "faults/FaultKind.h"

char const* faultKindName(FaultKind kind) {
  switch (kind) {
    case FaultKind::kRuntimeError:
      return "RuntimeError";
    case FaultKind::kDerivedRuntimeError:
      return "DerivedRuntimeError";
    case FaultKind::kBadAlloc:
      return "BadAlloc";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

std::ostream& operator<<(std::ostream& out, FaultKind kind) {
  return out << faultKindName(kind);
}
