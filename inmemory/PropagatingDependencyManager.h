#ifndef VORN_INMEMORY_PROPAGATING_DEPENDENCY_MANAGER_H_
#define VORN_INMEMORY_PROPAGATING_DEPENDENCY_MANAGER_H_

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/DependencyManager.h"
#include "host/INodeListener.h"
#include "host/IUpdateable.h"
#include "host/IUpdateableObjectSource.h"
#include "host/NodeInfo.h"
#include "host/UpdateStatus.h"
#include "inmemory/DependencyGraph.h"

/// The in-memory host's dependency manager: the host's manager with a
/// dependency graph, which a propagation pass brings up to date after each
/// model change. nodeChanged() records, as the host's manager does, and
/// remembers the node for the next pass; runPass() does the work, so that
/// nothing calls back into a source while it is announcing. Not thread-safe.
class PropagatingDependencyManager : public DependencyManager {
 public:
  /// A node whose update() answered a status other than success.
  struct Failure {
    NodeInfo node;
    UpdateStatus status;
  };

  /// One announcement of a node that a pass handled: its place among the
  /// nodeChanged() calls made since the previous pass began (from 0), and
  /// its "existing" flag.
  struct AnnouncementCause {
    std::size_t index;
    bool existing;
  };

  /// Why a pass updated a node, as the pass found it: the node's
  /// announcements, in the order they were made, and the served nodes of the
  /// pass's `changed` that it hangs below, directly or through other
  /// vertices, in the order of `changed`. At least one of them is not empty.
  struct Causes {
    std::vector<AnnouncementCause> announcements;
    std::vector<NodeInfo> changedAbove;
  };

  /// What one propagation pass did.
  struct PassResult {
    std::vector<NodeInfo> updated;  // in the order update() was called
    std::vector<Causes> causes;     // one per node of `updated`, in its order
    std::vector<Failure> failures;  // in the order update() was called
  };

  /// What the host tells a pass about its model's expression structure: the
  /// objects, the callbacks, and which parameters hold an expression. With
  /// kUnchanged, no node's findParents() can answer other than at its last
  /// re-link as long as that holds.
  enum class Structure { kMayHaveChanged, kUnchanged };

  /// Thrown by runPass() when re-linking a node would give the graph more
  /// edges than the manager's limit.
  class EdgeLimitReached : public std::length_error {
   public:
    explicit EdgeLimitReached(std::size_t limit);
    std::size_t limit() const { return limit_; }

   private:
    std::size_t limit_;
  };

  /// A manager whose graph may hold at most `maxEdges` edges.
  explicit PropagatingDependencyManager(
      std::size_t maxEdges = std::numeric_limits<std::size_t>::max());
  ~PropagatingDependencyManager() override;

  /// Records the announcement, as the host's manager does, and keeps it for
  /// the next pass. Clearing the announcements does not touch what the next
  /// pass will handle. Throws std::bad_alloc, and then neither records nor
  /// keeps it.
  void nodeChanged(bool existing, NodeInfo const& info) override;

  /// Brings the graph up to date after a model change whose changed nodes
  /// (in practice the "EXRF" nodes of the change's changed parameters) are
  /// `changed`, and updates what depends on them:
  ///
  ///  1. Each node of `changed` that no source serves any more loses its
  ///     vertex and its edges, and its former children are re-linked; each
  ///     one that is served gets a vertex if it had none.
  ///  2. The nodes to update are the nodes announced since the last pass and
  ///     the nodes below a served node of `changed`, each once however often
  ///     it was announced or reached. A node of `changed` is not updated for
  ///     being changed. Each one's announcements and the changed nodes it was
  ///     reached from are kept as its causes in the result.
  ///  3. Each of them is fetched from its source and re-linked: the result of
  ///     its findParents() becomes its parents in the graph, so the edges
  ///     follow the model. One that is not served any more loses its vertex
  ///     and is not updated. A node whose parents were taken from it in an
  ///     earlier pass keeps them without being asked again when every pass
  ///     since, this one included, was told `structure` kUnchanged or did not
  ///     name the node among those that may have other parents (the overload
  ///     below), and none of its parents lost its vertex.
  ///  4. The rest are updated once each, in dependency order (a node after
  ///     the nodes it depends on); across unrelated nodes, announced nodes
  ///     come first, in the order of their first announcement.
  ///
  /// A node that gains a parent without being announced or reached keeps its
  /// old edges until it is. A re-link that would take the graph past the
  /// limit of edges throws EdgeLimitReached before it links. Statuses other
  /// than success are collected into the result's failures. The pass takes
  /// the announcements it handles when it starts: if a node throws, or an
  /// allocation fails (std::bad_alloc), the exception passes, what was linked
  /// or updated before stands, and the rest of those announcements is
  /// dropped. The graph stays whole: each vertex and edge is added or dropped
  /// entirely, and the parent and child lists agree. Ordering the nodes to
  /// update costs the nodes and edges below them, not the graph.
  PassResult runPass(std::vector<NodeInfo> const& changed,
                     Structure structure = Structure::kMayHaveChanged);

  /// runPass(changed, Structure::kUnchanged) for a host that knows which
  /// nodes' findParents() may answer otherwise than at their last re-link:
  /// each node of `mayHaveOtherParents` is asked again when it is next
  /// re-linked, in this pass or a later one. Costs what the two lists hold,
  /// not what the graph holds. Throws as runPass(); the nodes named are
  /// asked again even then.
  PassResult runPass(std::vector<NodeInfo> const& changed,
                     std::vector<NodeInfo> const& mayHaveOtherParents);

  /// Drops `info`'s vertex and its edges, and forgets any announcement of it
  /// that no pass has handled yet. The node comes back only when it is
  /// announced again. Cannot fail.
  void removeNode(NodeInfo const& info) noexcept;

  /// Fetches `info` from its source and makes the result of its
  /// findParents() its parents in the graph now, outside a pass, as step 3
  /// of runPass() does; does nothing when no source serves it. For a host
  /// whose node's parents changed with the model's data rather than with its
  /// structure (what an expression reads), which a pass would not ask for.
  /// Throws EdgeLimitReached before it links, what the node throws and
  /// std::bad_alloc, and then leaves the graph as it was.
  void linkNode(NodeInfo const& info);

  DependencyGraph const& graph() const { return graph_; }

 private:
  /// Step 1 of runPass(): drops the nodes of `changed` that are not served
  /// and returns the others.
  std::vector<NodeInfo> servedChanges(std::vector<NodeInfo> const& changed);

  /// An announcement that no pass has handled yet.
  struct Unhandled {
    NodeInfo info;
    AnnouncementCause cause;
  };

  /// Step 2 of runPass(): the nodes of `announced`, then the nodes below
  /// `changed`, each once, with what brought each one in.
  std::map<NodeInfo, Causes> nodesToUpdate(std::vector<Unhandled> const& announced,
                                           std::vector<NodeInfo> const& changed,
                                           std::vector<NodeInfo>& order) const;

  /// Re-links `info`, or drops it when no source serves it. Returns the node
  /// that serves it, or null.
  IUpdateable* relink(NodeInfo const& info);

  /// Drops `info`'s vertex and its record of parents taken. Cannot fail.
  void drop(NodeInfo const& info) noexcept;

  /// Throws EdgeLimitReached when making `parents` the parents of `info`
  /// would give the graph more than maxEdges_ edges, each parent named
  /// counting once.
  void checkEdgeLimit(NodeInfo const& info, std::vector<NodeInfo> const& parents) const;

  std::vector<Unhandled> unhandled_;    // announced since the last pass, in order
  std::size_t announcedSincePass_ = 0;  // nodeChanged() calls since the last pass began
  std::size_t maxEdges_;
  DependencyGraph graph_;
  /// Counts the passes that were told the structure may have changed; each
  /// node's parents were taken from it at the count recorded here.
  std::uint64_t structureGeneration_ = 0;
  std::map<NodeInfo, std::uint64_t> parentsTakenAt_;
};

#endif  // VORN_INMEMORY_PROPAGATING_DEPENDENCY_MANAGER_H_
