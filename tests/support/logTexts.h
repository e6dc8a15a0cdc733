#ifndef VORN_TESTS_SUPPORT_LOG_TEXTS_H_
#define VORN_TESTS_SUPPORT_LOG_TEXTS_H_

#include <string>

#include "host/ObjectPathOutput.h"
#include "model/ObjectPath.h"

// The agent's log texts at level 5, written out here rather than taken from
// the library, so that a test fails when the library's texts drift. The
// second line ends at its colon and the per-object lines are followed by
// the object's path: those are the texts as the agent must write them.
namespace logTexts {

inline std::string const kEntry = "CallbackDependencyAgent::doExecute";
inline std::string const kParams = "In CallbackDependencyAgent::doExecute, exprParams: ";
inline std::string const kExistingCallbacks =
    "In CallbackDependencyAgent::notifyChangesForExistingCallbacks, notifying changes for: ";
inline std::string const kNewCallbacks =
    "In CallbackDependencyAgent::notifyChangesForNewCallbacks, notifying changes for: ";

// The whole per-object lines for `object`.
inline std::string existingLine(ObjectPath const& object) {
  return kExistingCallbacks + objectText(object);
}
inline std::string newLine(ObjectPath const& object) {
  return kNewCallbacks + objectText(object);
}

}  // namespace logTexts

#endif  // VORN_TESTS_SUPPORT_LOG_TEXTS_H_
