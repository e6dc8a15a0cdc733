#include "conformance/CheckingDependencyManager.h"

#include "conformance/tapeJson.h"
#include "formats/JsonShapes.h"
#include "formats/TapeArguments.h"
#include "formats/TapeOperation.h"

void CheckingDependencyManager::registerObjectSource(std::string const& nodeType,
                                                     IUpdateableObjectSource& source) {
  if (!monitor_.watching())
    return inner_.registerObjectSource(nodeType, source);
  sources_.push_back(std::make_unique<CheckingSource>(source, nodeType, monitor_));
  HostCallMonitor::RunningCall running(monitor_, HostCallMonitor::Caller::kPlugin,
                                       "DependencyManager::registerObjectSource(" + nodeType + ")",
                                       tapeOperationName(TapeOperation::kRegisterObjectSource),
                                       jsonText(nodeTypeArguments(nodeType)));
  running.run([&] { inner_.registerObjectSource(nodeType, *sources_.back()); }, nullptr);
}

void CheckingDependencyManager::nodeChanged(bool existing, NodeInfo const& info) {
  if (!monitor_.watching())
    return inner_.nodeChanged(existing, info);
  watchedNodeChanged(existing, info);
}

void CheckingDependencyManager::watchedNodeChanged(bool existing, NodeInfo const& info) {
  HostCallMonitor::RunningCall running(
      monitor_, HostCallMonitor::Caller::kPlugin,
      "INodeListener::nodeChanged(" + info.type() + " " + info.name() + ")",
      tapeOperationName(TapeOperation::kNodeChanged),
      jsonText(nodeChangedArguments(existing, info)));
  running.run([&] { inner_.nodeChanged(existing, info); }, nullptr);
}

void CheckingDependencyManager::withdrawObjectSource(std::string const& nodeType,
                                                     IUpdateableObjectSource const& source) {
  if (!monitor_.watching())
    return inner_.unregisterObjectSource(nodeType, source);
  for (std::unique_ptr<CheckingSource> const& checking : sources_) {
    // One source may be registered for several node types, so address and type must both match.
    // The loop does not stop at the first match, which also covers a source registered twice for
    // one type.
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
