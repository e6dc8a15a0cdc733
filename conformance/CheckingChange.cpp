/*
 * Passes on the host's own set and, while the monitor checks, holds later answers against the
 * address and the copied members of the first.
 */
#include "conformance/CheckingChange.h"

#include <string>

#include "conformance/tapeJson.h"
#include "formats/TapeOperation.h"

namespace {

char const kPromise[] =
    "changedParameters() answers the same set, unchanged, for the whole execute call: ";

}  // namespace

std::unordered_set<ParameterPath> const& CheckingChange::changedParameters() const {
  std::unordered_set<ParameterPath> const* answer = nullptr;
  {
    // This block closes the call before the answer is compared.
    HostCallMonitor::RunningCall running(monitor_, HostCallMonitor::Caller::kPlugin,
                                         "IModelChange::changedParameters()",
                                         tapeOperationName(TapeOperation::kChangedParameters));
    answer = running.run([&] { return &inner_.changedParameters(); },
                         [](std::unordered_set<ParameterPath> const* given) {
                           return jsonArray(*given, jsonParameter);
                         });
  }
  if (!monitor_.checking())
    return *answer;
  if (!first_) {
    first_ = answer;
    firstMembers_.emplace(*answer);
  } else {
    compare(*answer, "at a later call");
  }
  return *answer;
}

void CheckingChange::finish() const {
  // If the plug-in never asked, there is no first answer and the host is not asked either.
  if (first_ && monitor_.checking())
    compare(inner_.changedParameters(), "at the end of execute");
}

void CheckingChange::compare(std::unordered_set<ParameterPath> const& answer,
                             char const* when) const {
  // An equal set in another object is still a breach. Members are compared with the copy because
  // `first_` points at the host's live set: had it grown from 2 paths to 3, comparing it with
  // itself would show no difference.
  if (&answer != first_) {
    monitor_.breach(std::string(kPromise) + "the answer " + when +
                    " was another set than the first");
  } else if (answer != *firstMembers_) {
    monitor_.breach(std::string(kPromise) + "the set of the first answer had changed " + when);
  }
}
