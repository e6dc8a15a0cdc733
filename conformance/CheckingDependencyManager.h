#ifndef VORN_CONFORMANCE_CHECKING_DEPENDENCY_MANAGER_H_
#define VORN_CONFORMANCE_CHECKING_DEPENDENCY_MANAGER_H_

#include <memory>
#include <string>
#include <vector>

#include "conformance/CheckingSource.h"
#include "conformance/HostCallMonitor.h"
#include "host/DependencyManager.h"
#include "host/IUpdateableObjectSource.h"
#include "host/NodeInfo.h"

// A dependency manager to hand the plug-in in place of a host's manager. It
// passes the two operations the plug-in calls on to the host's manager and
// checks the host's promises on the way:
//
//  - registerObjectSource() registers a CheckingSource in place of the
//    plug-in's source, so every call of the host into the source and its
//    nodes is watched: one at a time, never a node deleted, never a source
//    used after it was withdrawn;
//  - nodeChanged() runs as a call by the plug-in, so a host that fetches or
//    updates a node while the plug-in is announcing breaks the first rule.
//
// Breaches are recorded in the monitor, and when it records, so is each of
// the two calls and every call into a stand-in. The host withdraws a source
// through withdrawObjectSource(), not through its own manager, since its
// manager knows only the stand-in. This manager's own registry stays empty.
// When the monitor watches nothing, the plug-in's source is registered
// itself and both calls are the host's.
class CheckingDependencyManager : public DependencyManager {
 public:
  // REQUIRES: `inner` and `monitor` outlive this manager.
  CheckingDependencyManager(DependencyManager& inner, HostCallMonitor& monitor)
      : inner_(inner), monitor_(monitor) {}

  void registerObjectSource(std::string const& nodeType, IUpdateableObjectSource& source) override;
  void nodeChanged(bool existing, NodeInfo const& info) override;

  // Withdraws the stand-in of `source` for `nodeType` from the host's
  // manager; afterwards a request of the host for one of its nodes is a
  // breach. Does nothing when `source` is not registered for `nodeType`.
  void withdrawObjectSource(std::string const& nodeType, IUpdateableObjectSource const& source);

  // `source` is about to be deleted: for each of its stand-ins still
  // registered, records a breach and keeps the host's manager from reaching
  // the source or its nodes from then on.
  void sourceGoes(IUpdateableObjectSource const& source);

 private:
  /// nodeChanged() while the monitor watches. Kept out of line, so that the
  /// idle forward, which every announcement makes, needs no frame.
  [[gnu::noinline]] void watchedNodeChanged(bool existing, NodeInfo const& info);

  DependencyManager& inner_;
  HostCallMonitor& monitor_;
  std::vector<std::unique_ptr<CheckingSource>> sources_;  // kept after withdrawal
};

#endif  // VORN_CONFORMANCE_CHECKING_DEPENDENCY_MANAGER_H_
