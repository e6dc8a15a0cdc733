// Drives the "CallbackDependency" agent through the in-memory host: one model
// change with expressions, a second change on the same object, and the
// "EXRF" parents of a callback node.
#include <iostream>
#include <memory>
#include <string>

#include "factory/CallbackAgentFactory.h"
#include "host/BasicRules.h"
#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/DependencyManager.h"
#include "host/InMemoryModel.h"
#include "host/Logger.h"
#include "host/ModelChange.h"
#include "host/ObjectPathOutput.h"
#include "host/ParameterPath.h"
#include "model/ParameterValue.h"

namespace {

void printAnnouncements(DependencyManager& manager) {
  for (DependencyManager::Announcement const& a : manager.announcements()) {
    std::cout << "  nodeChanged(existing=" << (a.existing ? "true" : "false") << ", "
              << a.info.type() << " " << a.info.name() << ")\n";
  }
  // Clearing here makes the next call print only what was announced after this one.
  manager.clearAnnouncements();
}

void runChange(IModelAgent& agent, InMemoryModel& model, DependencyManager& manager,
               ModelChange const& change, std::string const& title) {
  std::cout << title << "\n";
  // The in-memory model fills both roles: the data to read and the model itself.
  agent.execute(model, model, change);
  std::cout.flush();
  printAnnouncements(manager);
}

}  // namespace

int main() {
  // The logger is set up before the agent is created, so that log lines from its creation reach
  // std::cout too.
  kernel::logging::Logger::s_initialized = true;
  kernel::logging::Logger::s_verbosity = 5;
  kernel::logging::Logger::setSink(std::cout);

  InMemoryModel model;
  ParameterPath const speed(ObjectPath("/Plant:p1/Pump:main"), "speed");
  ParameterPath const flow(ObjectPath("/Plant:p1/Pump:main"), "flow");
  ParameterPath const label(ObjectPath("/Plant:p1/Pump:main"), "label");
  // The three parameters differ on purpose of the output: speed holds an expression, flow a plain
  // number, and label a text that neither change touches.
  model.setParameter(speed, ParameterValue(RealParameter(Expression{"2 * base"})));
  model.setParameter(flow, ParameterValue(RealParameter(1.5)));
  model.setParameter(label, ParameterValue(StringParameter(std::string("main pump"))));

  CallbackPool pool;
  // The pattern's levels name types after the colon, so this one covers /Plant:p1/Pump:main.
  pool.addCallback(std::make_shared<CallbackAgent>(
      "onPump", std::vector<ObjectPath>{ObjectPath("/Plant:Plant/Pump:Pump")},
      std::vector<std::string>{"Pump"}));

  // Locals are destroyed in reverse order, so the agent and then the factory go before the
  // manager, rules and pool handed to the factory. Keep the declarations in this order.
  BasicRules rules;
  DependencyManager manager;
  CallbackAgentFactory factory(rules, manager, pool);
  std::unique_ptr<IModelAgent> agent(factory.createAgent("CallbackDependency", {}));
  std::cout << "registered CBCK sources: " << manager.sources("CBCK").size() << "\n";

  ModelChange first;
  first.add(speed);
  first.add(flow);
  runChange(*agent, model, manager, first, "change 1: speed (expression) and flow (plain)");

  ModelChange second;
  // The model itself is not altered between the changes; the agent is just run again for a
  // parameter it has already handled.
  second.add(speed);
  runChange(*agent, model, manager, second, "change 2: speed again");

  // A callback's node is looked up by the node type and the callback's name.
  IUpdateable* node = manager.findNode(NodeInfo("CBCK", "onPump"));
  std::cout << "parents of " << node->debugInfo() << ":\n";
  // Parents are asked for before update(), the order MinimalHost::apply() keeps as well: the first
  // hands the callback its affected expression parameters, the second marks it pending.
  for (NodeInfo const& parent : node->findParents()) {
    std::cout << "  " << parent.type() << " " << parent.name() << "\n";
  }
  node->update();
  std::shared_ptr<CallbackAgent> callback = pool.getCallback("onPump");
  // Read after update(), so it shows the state which that call left.
  std::cout << "onPump pending: " << (callback->isPending() ? "yes" : "no") << "\n";
  return 0;
}
