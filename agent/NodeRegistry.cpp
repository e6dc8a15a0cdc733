/*
 * Stores nodes by their (type, name) pair, sending plain storing through the header's addNode()
 * template so that both forms follow the same rules.
 */
#include "agent/NodeRegistry.h"

NodeRegistry::NodeRegistry(INodeListener& listener) : listener(listener) {}

NodeRegistry::NodeRegistry(NodeRegistry&& other) noexcept
    : nodes(std::move(other.nodes)), listener(other.listener) {
  // A moved-from map has unspecified contents; clearing it makes the promised emptiness certain.
  other.nodes.clear();
}

IUpdateable* NodeRegistry::getNode(NodeInfo const& info) {
  return nodes[std::make_pair(info.type(), info.name())].get();
}

void NodeRegistry::addNode(NodeInfo const& info, std::shared_ptr<IUpdateable> const& node) {
  addNode(std::make_pair(info.type(), info.name()), info, [&node](bool) { return node; });
}

