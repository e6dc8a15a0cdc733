#ifndef VORN_HOST_DEPENDENCY_MANAGER_H_
#define VORN_HOST_DEPENDENCY_MANAGER_H_

#include <map>
#include <string>
#include <vector>

#include "host/DependencyGraph.h"
#include "host/HostExport.h"
#include "host/INodeListener.h"
#include "host/IUpdateable.h"
#include "host/IUpdateableObjectSource.h"
#include "host/NodeInfo.h"
#include "host/UpdateStatus.h"

// The host's dependency manager. It keeps the node sources registered per
// node type, a record of the nodes announced to it, and the dependency
// graph, which a propagation pass brings up to date after each model change.
//
// Several sources may be registered for one node type (a factory registers
// every agent it makes): they are kept in registration order, and a node is
// looked up in each in turn until one serves it. The manager keeps
// references only; a source must outlive its registration. Nodes are always
// fetched afresh from their source, never kept.
//
// nodeChanged() only records, so that nothing calls back into a source while
// it is announcing; runPass() does the work. Not thread-safe.
class VORN_HOST_EXPORT DependencyManager : public INodeListener {
 public:
  struct Announcement {
    bool existing;
    NodeInfo info;
  };

  // A node whose update() answered a status other than code 1.
  struct Failure {
    NodeInfo node;
    UpdateStatus status;
  };

  // What one propagation pass did.
  struct PassResult {
    std::vector<NodeInfo> updated;  // in the order update() was called
    std::vector<Failure> failures;  // in the same order
  };

  DependencyManager();
  ~DependencyManager() override;

  DependencyManager(DependencyManager const&) = delete;
  DependencyManager& operator=(DependencyManager const&) = delete;

  // Registers `source` for the nodes of `nodeType`.
  virtual void registerObjectSource(std::string const& nodeType, IUpdateableObjectSource& source);

  // Records the announcement for announcements() and for the next pass;
  // calls nothing back.
  void nodeChanged(bool existing, NodeInfo const& info) override;

  // The sources registered for `nodeType`, in registration order.
  std::vector<IUpdateableObjectSource*> sources(std::string const& nodeType) const;

  // The node for `info` from the first source of its type that serves it,
  // or null. The source keeps ownership.
  IUpdateable* findNode(NodeInfo const& info) const;

  // The announcements since construction or clearAnnouncements(), in order.
  // Clearing them does not touch what the next pass will handle.
  std::vector<Announcement> const& announcements() const { return announcements_; }
  void clearAnnouncements() { announcements_.clear(); }

  // Brings the graph up to date after a model change whose changed nodes
  // (in practice the "EXRF" nodes of the change's changed parameters) are
  // `changed`, and updates what depends on them:
  //
  //  1. Each node of `changed` that no source serves any more loses its
  //     vertex and its edges, and its former children are re-linked; each
  //     one that is served gets a vertex if it had none.
  //  2. The nodes to update are the nodes announced since the last pass and
  //     the nodes below a served node of `changed`, each once however often
  //     it was announced or reached. A node of `changed` is not updated for
  //     being changed.
  //  3. Each of them is fetched from its source and re-linked: the result of
  //     its findParents() becomes its parents in the graph, so the edges
  //     follow the model. One that is not served any more loses its vertex
  //     and is not updated.
  //  4. The rest are updated once each, in dependency order (a node after
  //     the nodes it depends on); across unrelated nodes, announced nodes
  //     come first, in the order of their first announcement.
  //
  // A node that gains a parent without being announced or reached keeps its
  // old edges until it is. Statuses other than code 1 are collected into
  // the result's failures. The pass takes the announcements it handles when
  // it starts: if a node throws, the exception passes, what was linked or
  // updated before stands, and the rest of those announcements is dropped.
  PassResult runPass(std::vector<NodeInfo> const& changed);

  // Drops `info`'s vertex and its edges, and forgets any announcement of it
  // that no pass has handled yet. The node comes back only when it is
  // announced again.
  void removeNode(NodeInfo const& info);

  DependencyGraph const& graph() const { return graph_; }

 private:
  // Step 1 of runPass(): drops the nodes of `changed` that are not served
  // and returns the others.
  std::vector<NodeInfo> servedChanges(std::vector<NodeInfo> const& changed);

  // Step 2 of runPass(): `announced`, then the nodes below `changed`, each
  // once.
  std::vector<NodeInfo> nodesToUpdate(std::vector<NodeInfo> const& announced,
                                      std::vector<NodeInfo> const& changed) const;

  // Re-links `info`, or drops it when no source serves it. Returns the node
  // that serves it, or null.
  IUpdateable* relink(NodeInfo const& info);

  std::map<std::string, std::vector<IUpdateableObjectSource*>> sources_;
  std::vector<Announcement> announcements_;
  std::vector<NodeInfo> unhandled_;  // announced since the last pass, in order
  DependencyGraph graph_;
};

#endif  // VORN_HOST_DEPENDENCY_MANAGER_H_
