#ifndef VORN_HOST_DEPENDENCY_MANAGER_H_
#define VORN_HOST_DEPENDENCY_MANAGER_H_

#include <map>
#include <string>
#include <vector>

#include "host/HostExport.h"
#include "host/INodeListener.h"
#include "host/IUpdateable.h"
#include "host/IUpdateableObjectSource.h"
#include "host/NodeInfo.h"

/// The host's dependency manager, as far as a plug-in sees it: it keeps the
/// node sources registered per node type and hears of the nodes that sources
/// build. The plug-in calls registerObjectSource() (its factory registers
/// each agent it makes) and nodeChanged() (its agent announces nodes); the
/// other operations are the host's own.
///
/// Several sources may be registered for one node type: they are kept in
/// registration order, and a node is looked up in each in turn until one
/// serves it. The manager keeps references only; a source must stay alive
/// until it is withdrawn or the manager is gone. Nodes are always fetched
/// afresh from their source, never kept.
///
/// nodeChanged() only records. A host that keeps a dependency graph derives
/// from this class and brings the graph up to date later, so that nothing
/// calls back into a source while it is announcing. Not thread-safe.
class VORN_HOST_EXPORT DependencyManager : public INodeListener {
 public:
  struct Announcement {
    bool existing;
    NodeInfo info;
  };

  DependencyManager();
  ~DependencyManager() override;

  DependencyManager(DependencyManager const&) = delete;
  DependencyManager& operator=(DependencyManager const&) = delete;

  /// Registers `source` for the nodes of `nodeType`. Called by the plug-in.
  /// Throws std::bad_alloc, and then registers nothing.
  virtual void registerObjectSource(std::string const& nodeType, IUpdateableObjectSource& source);

  /// Withdraws every registration of `source` for `nodeType`; afterwards the
  /// manager never asks `source` for a node of that type again, so the host
  /// may delete it. Does nothing when `source` is not registered for it.
  void unregisterObjectSource(std::string const& nodeType, IUpdateableObjectSource const& source);

  /// Records the announcement for announcements(); calls nothing back.
  /// Called by the plug-in. Throws std::bad_alloc, and then records nothing.
  void nodeChanged(bool existing, NodeInfo const& info) override;

  /// The sources registered for `nodeType`, in registration order.
  std::vector<IUpdateableObjectSource*> sources(std::string const& nodeType) const;

  /// The node for `info` from the first source of its type that serves it,
  /// or null. The source keeps ownership.
  IUpdateable* findNode(NodeInfo const& info) const;

  /// The announcements since construction or clearAnnouncements(), in order.
  std::vector<Announcement> const& announcements() const { return announcements_; }
  void clearAnnouncements() { announcements_.clear(); }

 private:
  std::map<std::string, std::vector<IUpdateableObjectSource*>> sources_;
  std::vector<Announcement> announcements_;
};

#endif  // VORN_HOST_DEPENDENCY_MANAGER_H_
