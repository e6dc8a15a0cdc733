#include "faults/SweepHost.h"

#include "host/NodeInfo.h"
#include "model/ObjectPath.h"

void SweepHost::addCallback(std::string const& name, std::vector<std::string> const& patterns,
                            std::vector<std::string> const& types) {
  std::vector<ObjectPath> paths;
  for (std::string const& pattern : patterns)
    paths.emplace_back(pattern);
  auto callback = std::make_shared<FaultInjectingCallback>(name, paths, types, plan);
  callbacks[name] = callback;
  pool.addCallback(callback);
}

CallbackDependencyAgent& SweepHost::source() {
  return dynamic_cast<CallbackDependencyAgent&>(*agent);
}

IUpdateable* SweepHost::node(std::string const& name) {
  return agent ? source().createUpdateableObject(NodeInfo("CBCK", name)) : nullptr;
}
