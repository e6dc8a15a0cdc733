#ifndef VORN_CONFORMANCE_CHECKING_CHANGE_H_
#define VORN_CONFORMANCE_CHECKING_CHANGE_H_

#include <optional>
#include <unordered_set>

#include "conformance/HostCallMonitor.h"
#include "host/IModelChange.h"
#include "host/ParameterPath.h"

// The change that a CheckingAgent hands the plug-in for one execute() in
// place of the host's: it passes changedParameters() on to the host's change
// and checks that the host answers the same set, unchanged, for the whole
// call: every answer is the set of the first (same object, same members),
// and so is the host's answer when the call ends.
//
// Breaches are recorded in the monitor; the plug-in gets the host's answers
// as they are. Copies the first answer when checking, which costs a set's
// copy per change. Records each answer when the monitor records.
class CheckingChange : public IModelChange {
 public:
  // REQUIRES: `inner` and `monitor` outlive this change.
  CheckingChange(IModelChange const& inner, HostCallMonitor& monitor)
      : inner_(inner), monitor_(monitor) {}

  std::unordered_set<ParameterPath> const& changedParameters() const override;

  // The call that the change was handed to has ended: asks the host once
  // more and compares.
  void finish() const;

 private:
  // Compares `answer` with the first answer, recording a breach when it
  // differs; `when` says when the host gave it.
  void compare(std::unordered_set<ParameterPath> const& answer, char const* when) const;

  IModelChange const& inner_;
  HostCallMonitor& monitor_;
  mutable std::unordered_set<ParameterPath> const* first_ = nullptr;
  mutable std::optional<std::unordered_set<ParameterPath>> firstMembers_;
};

#endif  // VORN_CONFORMANCE_CHECKING_CHANGE_H_
