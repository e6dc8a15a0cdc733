/*
 * Wires the plug-in to the host's own parts and settles what it announces. The constructor passes
 * the decorated manager and pool to the factory and keeps the agent inside a decorator too.
 * apply() then runs that agent and works through the manager's announcements.
 */
#include "examples/minimal-host/MinimalHost.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "host/IUpdateable.h"
#include "host/IUpdateableObjectSource.h"
#include "host/NodeTypes.h"

MinimalHost::MinimalHost(HostCallRecorder* recorder)
    : plugin_(model_, pool_, manager_, HostCallMonitor::Options{false, recorder}),
      factory_(rules_, plugin_.manager(), plugin_.pool()) {
  std::unique_ptr<IModelAgent> agent(factory_.createAgent("CallbackDependency", {}));
  if (!agent) {
    throw std::runtime_error("the factory made no \"CallbackDependency\" agent");
  }
  agent_ = plugin_.hold(std::move(agent));
}

MinimalHost::~MinimalHost() {
  // The manager keeps a reference to the agent as the source of "CBCK"
  // nodes; without this, it would ask a deleted agent for nodes.
  plugin_.manager().withdrawObjectSource(kCallbackNodeType,
                                         dynamic_cast<IUpdateableObjectSource&>(agent_->agent()));
}

std::vector<MinimalHost::Settled> MinimalHost::apply(ParameterChange const& change) {
  // Drops announcements left from earlier changes, which would otherwise be settled again.
  manager_.clearAnnouncements();
  agent_->execute(plugin_.data(), model_, change);
  std::vector<Settled> settled;
  for (DependencyManager::Announcement const& announcement : manager_.announcements()) {
    std::string const name = announcement.info.name();
    // Several announcements can name one callback; only the first that finds a node settles it. A
    // name without a node is not recorded, so a later announcement of it is looked up again.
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
