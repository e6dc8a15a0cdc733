// A host program built against the installed package: it creates the
// "CallbackDependency" agent through the factory, runs one model change on
// the in-memory host and checks what reached the dependency manager and the
// callback. Exits non-zero, naming the first check that failed.
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "agent/CallbackDependencyAgent.h"
#include "factory/CallbackAgentFactory.h"
#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/DependencyManager.h"
#include "host/IUpdateableObjectSource.h"
#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "inmemory/BasicRules.h"
#include "inmemory/InMemoryModel.h"
#include "inmemory/ModelChange.h"
#include "model/Expression.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"
#include "model/RealParameter.h"
#include "updateable/UpdateableCallback.h"

namespace {

int failures = 0;

void check(bool ok, std::string const& what) {
  if (!ok) {
    std::cerr << "FAILED: " << what << "\n";
    ++failures;
  }
}

}  // namespace

int main() {
  InMemoryModel model;
  ParameterPath const speed(ObjectPath("/Plant:p1/Pump:main"), "speed");
  model.setParameter(speed, ParameterValue(RealParameter(Expression{"2 * base"})));

  CallbackPool pool;
  pool.addCallback(std::make_shared<CallbackAgent>(
      "onPump", std::vector<ObjectPath>{ObjectPath("/Plant:Plant/Pump:Pump")},
      std::vector<std::string>{"Pump"}));

  BasicRules rules;
  DependencyManager manager;
  CallbackAgentFactory factory(rules, manager, pool);
  std::unique_ptr<IModelAgent> agent(factory.createAgent("CallbackDependency", {}));
  if (!agent) {
    std::cerr << "FAILED: the factory made no \"CallbackDependency\" agent\n";
    return EXIT_FAILURE;
  }
  check(dynamic_cast<CallbackDependencyAgent*>(agent.get()) != nullptr,
        "the agent is a CallbackDependencyAgent");
  check(manager.sources("CBCK").size() == 1, "the agent is the registered source of CBCK nodes");

  ModelChange change;
  change.add(speed);
  agent->execute(model, model, change);

  // onPump is announced as a callback of the changed object's type, which
  // stores its node, and then once more as a new callback of the pool.
  NodeInfo const onPump("CBCK", "onPump");
  std::vector<DependencyManager::Announcement> const& announced = manager.announcements();
  check(announced.size() == 2 && !announced[0].existing && announced[0].info == onPump &&
            announced[1].existing && announced[1].info == onPump,
        "the change announced the CBCK node of onPump, first as new, then as existing");

  IUpdateable* node = manager.findNode(onPump);
  if (node == nullptr) {
    std::cerr << "FAILED: the agent serves no node for onPump\n";
    return EXIT_FAILURE;
  }
  check(dynamic_cast<UpdateableCallback*>(node) != nullptr, "the node is an UpdateableCallback");
  check(node->findParents() == std::vector<NodeInfo>{NodeInfo("EXRF", speed.str())},
        "the node's parents are the EXRF node of the speed parameter");
  node->update();
  check(pool.getCallback("onPump")->isPending(), "updating the node marks onPump pending");

  // The agent goes before the manager: withdraw it first.
  manager.unregisterObjectSource("CBCK", *dynamic_cast<IUpdateableObjectSource*>(agent.get()));
  check(manager.sources("CBCK").empty(), "the withdrawn agent is no source any more");
  agent.reset();

  if (failures == 0) {
    std::cout << "consumer: all checks passed\n";
  }
  return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
