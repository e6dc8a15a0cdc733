/*
 * Converts operations to their tape names and back through one table indexed by the enumerator's
 * value, so the table and the enum must keep the same order.
 */
#include "formats/TapeOperation.h"

namespace {

// In the order of TapeOperation.
char const* const kNames[] = {
    "IModelData::getObject",
    "IModelObject::getEntries",
    "IModelEntries::apply",
    "IModelChange::changedParameters",
    "CallbackPool::getCallback",
    "CallbackPool::getCallbackNamesWithAspect",
    "CallbackPool::getNewCallbackNamesWithAspect",
    "CallbackPool::clearNewCallbackNames",
    "CallbackAgent::callbackAspect",
    "CallbackAgent::setPending",
    "CallbackAgent::replaceAffectedExprParams",
    "CallbackAgent::print",
    "DependencyManager::registerObjectSource",
    "INodeListener::nodeChanged",
    "IModelAgent::execute",
    "IApplyable::apply",
    "IUpdateableObjectSource::createUpdateableObject",
    "IUpdateable::update",
    "IUpdateable::findParents",
    "IUpdateable::collect",
    "IUpdateable::debugInfo",
};
// The array takes its size from its names, so a missing or extra one stops the build here.
static_assert(sizeof kNames / sizeof kNames[0] == kTapeOperationCount,
              "one name for each operation");
// kDebugInfo is 20, and 20 + 1 is 21. An operation added after it has to replace it here for the
// count to stay checked.
static_assert(static_cast<std::size_t>(TapeOperation::kDebugInfo) + 1 == kTapeOperationCount,
              "kTapeOperationCount counts the operations");

}  // namespace

// Indexes without a range check, so the value must be a declared enumerator.
char const* tapeOperationName(TapeOperation operation) {
  return kNames[static_cast<std::size_t>(operation)];
}

std::optional<TapeOperation> tapeOperation(std::string_view name) {
  for (std::size_t at = 0; at < kTapeOperationCount; ++at) {
    if (name == kNames[at])
      return static_cast<TapeOperation>(at);
  }
  return std::nullopt;
}
