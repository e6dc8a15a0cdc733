#include "conformance/CheckingSource.h"

#include "conformance/tapeJson.h"
#include "formats/JsonShapes.h"
#include "formats/TapeArguments.h"
#include "formats/TapeOperation.h"

// Runs before the map is destroyed; without the release, each node would record a breach and call
// forget() on a map that is being torn down.
CheckingSource::~CheckingSource() {
  for (auto& node : nodes_)
    node.second->release();
}

IUpdateable* CheckingSource::createUpdateableObject(NodeInfo const& info) {
  std::string const call = "createUpdateableObject(" + info.type() + " " + info.name() + ") of a " +
                           nodeType_ + " source";
  HostCallMonitor::RunningCall running(monitor_, HostCallMonitor::Caller::kHost, call,
                                       tapeOperationName(TapeOperation::kCreateUpdateableObject),
                                       jsonText(nodeArguments(info)));
  if (withdrawn_) {
    monitor_.breach(
        "the dependency manager stops using a source after unregisterObjectSource: "
        "the host called " +
        call + " after withdrawing it");
    running.returned("false");
    return nullptr;
  }
  if (gone_) {
    monitor_.breach(kWithdrawBeforeDeleting + ("the host called " + call) +
                    " after deleting its agent");
    running.returned("false");
    return nullptr;
  }
  IUpdateable* const node =
      running.run([&] { return source_.createUpdateableObject(info); },
                  [](IUpdateable* given) { return given ? "true" : "false"; });
  if (!node)
    return nullptr;
  std::unique_ptr<CheckingNode>& checking = nodes_[node];
  if (!checking)
    checking = std::make_unique<CheckingNode>(*node, info, *this, monitor_);
  return checking.get();
}

void CheckingSource::gone() {
  gone_ = true;
  for (auto& node : nodes_)
    node.second->orphan();
}

void CheckingSource::forget(CheckingNode& node) {
  for (auto& entry : nodes_) {
    if (entry.second.get() == &node) {
      // The host is deleting it already.
      static_cast<void>(entry.second.release());
      // The erase ends the iterator the loop stands on, so the loop must be left at once.
      nodes_.erase(entry.first);
      return;
    }
  }
}
