#include "conformance/CheckingNode.h"

#include "conformance/CheckingSource.h"

CheckingNode::CheckingNode(IUpdateable& node, NodeInfo const& info, CheckingSource& owner,
                           HostCallMonitor& monitor)
    : node_(node), name_(info.type() + " " + info.name()), owner_(owner), monitor_(monitor) {}

CheckingNode::~CheckingNode() {
  if (released_)
    return;
  monitor_.breach(
      "the dependency manager never deletes a node pointer it got: the host deleted "
      "the node for " +
      name_ + " that createUpdateableObject gave it");
  owner_.forget(*this);
}

UpdateStatus CheckingNode::update() {
  HostCallMonitor::RunningCall const running(monitor_, HostCallMonitor::Caller::kHost,
                                             describe("update"));
  return node_.update();
}

std::vector<NodeInfo> CheckingNode::findParents() const {
  HostCallMonitor::RunningCall const running(monitor_, HostCallMonitor::Caller::kHost,
                                             describe("findParents"));
  return node_.findParents();
}

void CheckingNode::collect(IUpdateableInfoCollector& collector) {
  HostCallMonitor::RunningCall const running(monitor_, HostCallMonitor::Caller::kHost,
                                             describe("collect"));
  node_.collect(collector);
}

std::string CheckingNode::debugInfo() const {
  HostCallMonitor::RunningCall const running(monitor_, HostCallMonitor::Caller::kHost,
                                             describe("debugInfo"));
  return node_.debugInfo();
}

std::string CheckingNode::describe(char const* operation) const {
  return std::string("IUpdateable::") + operation + "() of " + name_;
}
