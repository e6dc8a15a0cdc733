/*
 * Forwards the host's calls on a node through the call() template, giving it a name, a fallback
 * result, the real call and a way to write the result as JSON. The fallback is what the host gets
 * once the node is orphaned. The destructor tells a deletion by the owner, which calls release()
 * first, from one by the host.
 */
#include "conformance/CheckingNode.h"

#include "conformance/CheckingSource.h"
#include "conformance/tapeJson.h"
#include "formats/JsonShapes.h"
#include "formats/TapeArguments.h"
#include "formats/TapeOperation.h"

// The info is turned into text here, so no reference to it is kept: type CBCK and name a give the
// name "CBCK a".
CheckingNode::CheckingNode(IUpdateable& node, NodeInfo const& info, CheckingSource& owner,
                           HostCallMonitor& monitor)
    : node_(node),
      name_(info.type() + " " + info.name()),
      arguments_(jsonText(nodeArguments(info))),
      owner_(owner),
      monitor_(monitor) {}

CheckingNode::~CheckingNode() {
  if (released_)
    return;
  monitor_.breach(
      "the dependency manager never deletes a node pointer it got: the host deleted "
      "the node for " +
      name_ + " that createUpdateableObject gave it");
  // The owner's map still holds this object and must let go of it, or it would delete it a second
  // time.
  owner_.forget(*this);
}

UpdateStatus CheckingNode::update() {
  return call(
      "update", tapeOperationName(TapeOperation::kUpdate), UpdateStatus{},
      [&] { return node_.update(); },
      [](UpdateStatus const& status) {
        return "{\"code\":" + std::to_string(status.code) +
               ",\"message\":" + jsonString(status.message) + "}";
      });
}

std::vector<NodeInfo> CheckingNode::findParents() const {
  return call(
      "findParents", tapeOperationName(TapeOperation::kFindParents), std::vector<NodeInfo>(),
      [&] { return node_.findParents(); },
      [](std::vector<NodeInfo> const& parents) { return jsonArray(parents, jsonNode); });
}

// collect has no result; a logical stands in for one.
void CheckingNode::collect(IUpdateableInfoCollector& collector) {
  // The node fills the collector itself; once the node is orphaned, the collector stays untouched.
  call(
      "collect", tapeOperationName(TapeOperation::kCollect), true,
      [&] {
        node_.collect(collector);
        return true;
      },
      [](bool) { return "null"; });
}

std::string CheckingNode::debugInfo() const {
  return call(
      "debugInfo", tapeOperationName(TapeOperation::kDebugInfo), std::string(),
      [&] { return node_.debugInfo(); }, jsonString);
}

std::string CheckingNode::describe(char const* operation) const {
  return std::string("IUpdateable::") + operation + "() of " + name_;
}
