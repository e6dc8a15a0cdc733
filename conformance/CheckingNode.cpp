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
  std::string const call = describe("update");
  HostCallMonitor::RunningCall const running(monitor_, HostCallMonitor::Caller::kHost, call);
  if (gone(call))
    return UpdateStatus{};
  return node_.update();
}

std::vector<NodeInfo> CheckingNode::findParents() const {
  std::string const call = describe("findParents");
  HostCallMonitor::RunningCall const running(monitor_, HostCallMonitor::Caller::kHost, call);
  if (gone(call))
    return {};
  return node_.findParents();
}

void CheckingNode::collect(IUpdateableInfoCollector& collector) {
  std::string const call = describe("collect");
  HostCallMonitor::RunningCall const running(monitor_, HostCallMonitor::Caller::kHost, call);
  if (gone(call))
    return;
  node_.collect(collector);
}

std::string CheckingNode::debugInfo() const {
  std::string const call = describe("debugInfo");
  HostCallMonitor::RunningCall const running(monitor_, HostCallMonitor::Caller::kHost, call);
  if (gone(call))
    return "";
  return node_.debugInfo();
}

bool CheckingNode::gone(std::string const& call) const {
  if (orphaned_) {
    monitor_.breach(kWithdrawBeforeDeleting + ("the host called " + call) +
                    " after deleting its agent");
  }
  return orphaned_;
}

std::string CheckingNode::describe(char const* operation) const {
  return std::string("IUpdateable::") + operation + "() of " + name_;
}
