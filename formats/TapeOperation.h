#ifndef VORN_FORMATS_TAPE_OPERATION_H_
#define VORN_FORMATS_TAPE_OPERATION_H_

#include <cstddef>
#include <optional>
#include <string_view>

// The operations that cross the boundary between a host and the plug-in, as
// the decorators record them, a tape holds them and the fault kit injects
// at them. The first fourteen are the plug-in's calls into the host, the
// rest the host's calls into the plug-in.
enum class TapeOperation {
  // The plug-in calls the host.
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
  // The host calls the plug-in.
  kExecute,
  kApplyableApply,
  kCreateUpdateableObject,
  kUpdate,
  kFindParents,
  kCollect,
  kDebugInfo,
};

inline constexpr std::size_t kTapeOperationCount = 21;

// The operation's name on a tape: its interface and member,
// "IModelData::getObject".
char const* tapeOperationName(TapeOperation operation);

// The operation named `name` on a tape; none for a name that is no
// operation's.
std::optional<TapeOperation> tapeOperation(std::string_view name);

#endif  // VORN_FORMATS_TAPE_OPERATION_H_
