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

// The host's dependency manager. It keeps the node sources registered per
// node type and a record of the nodes announced to it.
//
// Several sources may be registered for one node type (a factory registers
// every agent it makes): they are kept in registration order, and a node is
// looked up in each in turn until one serves it. The manager keeps
// references only; a source must outlive its registration.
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

  // Registers `source` for the nodes of `nodeType`.
  virtual void registerObjectSource(std::string const& nodeType, IUpdateableObjectSource& source);

  // Records the announcement; calls nothing back.
  void nodeChanged(bool existing, NodeInfo const& info) override;

  // The sources registered for `nodeType`, in registration order.
  std::vector<IUpdateableObjectSource*> sources(std::string const& nodeType) const;

  // The node for `info` from the first source of its type that serves it,
  // or null. The source keeps ownership.
  IUpdateable* findNode(NodeInfo const& info) const;

  // The announcements since construction or clearAnnouncements(), in order.
  std::vector<Announcement> const& announcements() const { return announcements_; }
  void clearAnnouncements() { announcements_.clear(); }

 private:
  std::map<std::string, std::vector<IUpdateableObjectSource*>> sources_;
  std::vector<Announcement> announcements_;
};

#endif  // VORN_HOST_DEPENDENCY_MANAGER_H_
