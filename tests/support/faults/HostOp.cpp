/*
 * Turns a HostOp into the text that names it, with one case per enumerator. The switch has no
 * default, so a compiler that warns about unhandled enumerators can point at one that was added to
 * the enum but not here. A value outside the enum gives "?" rather than a null pointer.
 */
#include "support/faults/HostOp.h"

char const* hostOpName(HostOp op) {
  switch (op) {
    case HostOp::kGetObject:
      return "getObject";
    case HostOp::kGetEntries:
      return "getEntries";
    case HostOp::kApply:
      return "apply";
    case HostOp::kChangedParameters:
      return "changedParameters";
    case HostOp::kGetCallback:
      return "getCallback";
    case HostOp::kGetCallbackNamesWithAspect:
      return "getCallbackNamesWithAspect";
    case HostOp::kGetNewCallbackNamesWithAspect:
      return "getNewCallbackNamesWithAspect";
    case HostOp::kClearNewCallbackNames:
      return "clearNewCallbackNames";
    case HostOp::kCallbackAspect:
      return "callbackAspect";
    case HostOp::kSetPending:
      return "setPending";
    case HostOp::kReplaceAffectedExprParams:
      return "replaceAffectedExprParams";
    case HostOp::kPrint:
      return "print";
    case HostOp::kRegisterObjectSource:
      return "registerObjectSource";
    case HostOp::kNodeChanged:
      return "nodeChanged";
  }
  return "?";
}
