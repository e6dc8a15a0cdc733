#include "conformance/CheckingDependencyManager.h"

void CheckingDependencyManager::registerObjectSource(std::string const& nodeType,
                                                     IUpdateableObjectSource& source) {
  sources_.push_back(std::make_unique<CheckingSource>(source, nodeType, monitor_));
  HostCallMonitor::RunningCall const running(
      monitor_, HostCallMonitor::Caller::kPlugin,
      "DependencyManager::registerObjectSource(" + nodeType + ")");
  inner_.registerObjectSource(nodeType, *sources_.back());
}

void CheckingDependencyManager::nodeChanged(bool existing, NodeInfo const& info) {
  HostCallMonitor::RunningCall const running(
      monitor_, HostCallMonitor::Caller::kPlugin,
      "INodeListener::nodeChanged(" + info.type() + " " + info.name() + ")");
  inner_.nodeChanged(existing, info);
}

void CheckingDependencyManager::withdrawObjectSource(std::string const& nodeType,
                                                     IUpdateableObjectSource const& source) {
  for (std::unique_ptr<CheckingSource> const& checking : sources_) {
    if (&checking->source() == &source && checking->nodeType() == nodeType) {
      inner_.unregisterObjectSource(nodeType, *checking);
      checking->withdraw();
    }
  }
}

void CheckingDependencyManager::sourceGoes(IUpdateableObjectSource const& source) {
  for (std::unique_ptr<CheckingSource> const& checking : sources_) {
    if (&checking->source() != &source || checking->withdrawn())
      continue;
    monitor_.breach(kWithdrawBeforeDeleting +
                    ("the agent registered as a " + checking->nodeType()) +
                    " source was deleted while still registered");
    checking->gone();
  }
}
