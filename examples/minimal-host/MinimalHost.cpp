#include "examples/minimal-host/MinimalHost.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "host/IUpdateable.h"
#include "host/IUpdateableObjectSource.h"
#include "host/NodeTypes.h"

MinimalHost::MinimalHost(HostCallRecorder* recorder)
    : monitor_(HostCallMonitor::Options{false, recorder}),
      factory_(rules_, pluginManager_, pluginPool_) {
  std::unique_ptr<IModelAgent> agent(factory_.createAgent("CallbackDependency", {}));
  if (!agent) {
    throw std::runtime_error("the factory made no \"CallbackDependency\" agent");
  }
  agent_ = std::make_unique<CheckingAgent>(std::move(agent), pluginManager_, monitor_);
}

MinimalHost::~MinimalHost() {
  // The manager keeps a reference to the agent as the source of "CBCK"
  // nodes; without this, it would ask a deleted agent for nodes.
  pluginManager_.withdrawObjectSource(kCallbackNodeType,
                                      dynamic_cast<IUpdateableObjectSource&>(agent_->agent()));
}

std::vector<MinimalHost::Settled> MinimalHost::apply(ParameterChange const& change) {
  manager_.clearAnnouncements();
  agent_->execute(pluginModel_, model_, change);
  std::vector<Settled> settled;
  for (DependencyManager::Announcement const& announcement : manager_.announcements()) {
    std::string const name = announcement.info.name();
    bool const seen = std::any_of(settled.begin(), settled.end(),
                                  [&](Settled const& done) { return done.callback == name; });
    IUpdateable* node = seen ? nullptr : manager_.findNode(announcement.info);
    if (node != nullptr) {
      settled.push_back(Settled{name, node->findParents()});
      node->update();
    }
  }
  return settled;
}
