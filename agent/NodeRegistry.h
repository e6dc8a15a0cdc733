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

  // Takes over every entry of `other`, which is left empty. Allocates
  // nothing.
  NodeRegistry(NodeRegistry&& other) noexcept;

  NodeRegistry& operator=(NodeRegistry const&) = delete;
  NodeRegistry& operator=(NodeRegistry&&) = delete;

  // The node stored for `info`, or null. Makes an empty entry for a key that
  // has none. The registry keeps ownership.
  IUpdateable* getNode(NodeInfo const& info);

  // Stores `node` for `info` unless a node is stored for it already (an empty
  // entry counts as none; `node` may itself be empty), then calls
  // listener.nodeChanged(existing, info) once, with `existing` true exactly
  // when the entry already held a node. If the listener throws, the entry has
  // already been updated. The key is read from `info`.
  void addNode(NodeInfo const& info, std::shared_ptr<IUpdateable> const& node);

  // addNode() for the node that make(existing) returns, with `key` the pair
  // (type, name) of `info`, so `info` is not read. make(true) is called when
  // the entry holds a node, whose place it keeps; make(false) otherwise, and
  // what it returns (a std::shared_ptr<IUpdateable>, possibly empty) is
  // stored. `make` may call the host, which may look nodes up meanwhile, but
  // not store any. What `make` throws passes to the caller with the registry
  // and the listener untouched.
  template <class Make>
  void addNode(std::pair<std::string, std::string> key, NodeInfo const& info, Make make);

  // The number of entries, empty ones included.
  std::size_t size() const { return nodes.size(); }

 private:
  std::map<std::pair<std::string, std::string>, std::shared_ptr<IUpdateable>> nodes;
  INodeListener& listener;
};

template <class Make>
void NodeRegistry::addNode(std::pair<std::string, std::string> key, NodeInfo const& info,
                           Make make) {
  auto const slot = nodes.lower_bound(key);
  bool const existing = slot != nodes.end() && slot->first == key && slot->second;
  if (existing) {
    make(true);
  } else {
    std::shared_ptr<IUpdateable> node = make(false);
    // The entry is taken after make(), which calls the host: a lookup may
    // have made it (empty) meanwhile.
    nodes.emplace_hint(slot, std::move(key), nullptr)->second = std::move(node);
  }
  listener.nodeChanged(existing, info);
}

#endif  // VORN_AGENT_NODE_REGISTRY_H_
