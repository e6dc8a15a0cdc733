/*
 * Builds a model, pool and manager from the host, wraps them in the checking decorators and drives
 * the plug-in's agent through two rounds. Breaches thrown by execute or the manager's run are
 * counted, while the monitor's record is read at the end. The agent must be withdrawn, then
 * deleted, before that reading.
 */
#include "conformance/CheckedRun.h"

#include <functional>
#include <memory>
#include <utility>

#include "conformance/CheckingDecorators.h"
#include "conformance/HostPromiseBreach.h"
#include "factory/CallbackAgentFactory.h"
#include "host/IUpdateableObjectSource.h"
#include "host/NodeTypes.h"
#include "inmemory/BasicRules.h"
#include "inmemory/InMemoryModel.h"
#include "model/Expression.h"
#include "model/IntegerParameter.h"

CheckedRun runCheckedPlugIn(HostAdapter& host) {
  ObjectPath const pump("/Plant:p1/Pump:main");
  ParameterPath const flow(pump, "flow");
  ParameterPath const speed(pump, "speed");
  IModelData const& data = host.makeModel(
      {{pump, {{"speed", IntegerParameter(1)}, {"flow", IntegerParameter(Expression{"speed * 2"})}}}});
  CallbackPool& pool = host.makePool({std::make_shared<CallbackAgent>(
      "onPumps", std::vector<ObjectPath>{ObjectPath("/Plant:*/Pump:*")},
      std::vector<std::string>{"Pump"})});
  CheckingDecorators checking(data, pool, host.makeManager());
  BasicRules rules;
  CallbackAgentFactory factory(rules, checking.manager(), checking.pool());
  std::unique_ptr<CheckingAgent> agent =
      checking.hold(std::unique_ptr<IModelAgent>(factory.createAgent("CallbackDependency", {})));
  InMemoryModel writable;  // handed to the agent, never called
  CheckedRun run;
  // Each call is wrapped separately, so a breach in execute still lets the manager run. Other
  // exceptions pass through.
  auto const call = [&run](std::function<void()> const& body) {
    try {
      body();
    } catch (HostPromiseBreach const&) {
      ++run.breachesThrown;
    }
  };
  for (int step = 0; step < 2; ++step) {
    std::unique_ptr<IModelChange> const change = host.makeChange({flow});
    call([&] { agent->execute(checking.data(), writable, *change); });
    call([&] { host.runManager({}); });
    // Speed goes from 1 to 2, then 3, so the flow's expression stands for 2, 4 and 6.
    host.editModel(speed, IntegerParameter(step + 2));
  }
  // Deleting the agent while its source is registered would itself be recorded as a breach.
  checking.manager().withdrawObjectSource(kCallbackNodeType,
                                          dynamic_cast<IUpdateableObjectSource&>(agent->agent()));
  agent.reset();
  // Read after the agent is gone, so that a breach during its deletion counts too.
  run.breach = checking.monitor().firstBreach();
  run.notices = checking.monitor().notices();
  return run;
}
