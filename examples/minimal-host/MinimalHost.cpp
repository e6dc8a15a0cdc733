#include "examples/minimal-host/MinimalHost.h"

#include <algorithm>
#include <stdexcept>

#include "host/IUpdateable.h"
#include "host/IUpdateableObjectSource.h"
#include "host/NodeTypes.h"

MinimalHost::MinimalHost()
    : factory_(rules_, manager_, pool_), agent_(factory_.createAgent("CallbackDependency", {})) {
  if (!agent_) {
    throw std::runtime_error("the factory made no \"CallbackDependency\" agent");
  }
}

MinimalHost::~MinimalHost() {
  // The manager keeps a reference to the agent as the source of "CBCK"
  // nodes; without this, it would ask a deleted agent for nodes.
  manager_.unregisterObjectSource(kCallbackNodeType,
                                  dynamic_cast<IUpdateableObjectSource&>(*agent_));
}

std::vector<MinimalHost::Settled> MinimalHost::apply(ParameterChange const& change) {
  manager_.clearAnnouncements();
  agent_->execute(model_, model_, change);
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
