#ifndef VORN_AGENT_NODE_REGISTRY_H_
#define VORN_AGENT_NODE_REGISTRY_H_

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "host/INodeListener.h"
#include "host/IUpdateable.h"
#include "host/NodeInfo.h"

// The nodes an agent serves, keyed by (type, name), and the listener told
// about them. An entry is made by every lookup and every announcement and is
// never removed. The first node stored in an entry stays there for the
// registry's whole life; an entry may also stay empty.
//
// Copies share the nodes stored before the copy; from then on each registry
// stores on its own. The listener must outlive the registry.
class NodeRegistry {
 public:
  explicit NodeRegistry(INodeListener& listener);
  NodeRegistry(NodeRegistry const& other) = default;

  // Takes over every entry of `other`, which is left empty.
  NodeRegistry(NodeRegistry&& other);

  NodeRegistry& operator=(NodeRegistry const&) = delete;
  NodeRegistry& operator=(NodeRegistry&&) = delete;

  // The node stored for `info`, or null. Makes an empty entry for a key that
  // has none. The registry keeps ownership.
  IUpdateable* getNode(NodeInfo const& info);

  // Stores `node` for `info` unless a node is stored for it already (an empty
  // entry counts as none; `node` may itself be empty), then calls
  // listener.nodeChanged(existing, info) once, with `existing` true exactly
  // when the entry already held a node. If the listener throws, the entry has
  // already been updated.
  void addNode(NodeInfo const& info, std::shared_ptr<IUpdateable> const& node);

  // The number of entries, empty ones included.
  std::size_t size() const { return nodes.size(); }

 private:
  // Announces a callback's node straight from its entry (see
  // CallbackDependencyAgent.cpp).
  friend class CallbackAnnouncement;

  std::shared_ptr<IUpdateable>& entry(NodeInfo const& info);

  std::map<std::pair<std::string, std::string>, std::shared_ptr<IUpdateable>> nodes;
  INodeListener& listener;
};

#endif  // VORN_AGENT_NODE_REGISTRY_H_
