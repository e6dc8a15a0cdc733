#include "agent/NodeRegistry.h"

NodeRegistry::NodeRegistry(INodeListener& listener) : listener(listener) {}

NodeRegistry::NodeRegistry(NodeRegistry&& other)
    : nodes(std::move(other.nodes)), listener(other.listener) {
  other.nodes.clear();
}

IUpdateable* NodeRegistry::getNode(NodeInfo const& info) {
  return entry(info).get();
}

void NodeRegistry::addNode(NodeInfo const& info, std::shared_ptr<IUpdateable> const& node) {
  std::shared_ptr<IUpdateable>& stored = entry(info);
  bool const existing = stored != nullptr;
  if (!existing)
    stored = node;
  listener.nodeChanged(existing, info);
}

std::shared_ptr<IUpdateable>& NodeRegistry::entry(NodeInfo const& info) {
  return nodes[std::make_pair(info.type(), info.name())];
}
