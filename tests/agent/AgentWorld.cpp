#include "agent/AgentWorld.h"

#include <ostream>

#include "host/Logger.h"
#include "inmemory/ModelChange.h"
#include "host/NodeInfo.h"
#include "model/ParameterValue.h"
#include "updateable/UpdateableCallbackSource.h"

AgentWorld::AgentWorld() : agent(recorder, pool, UpdateableCallbackSource(pool, rules)) {
  model.setParameter(aSpeed, RealParameter(Expression{"2 * base"}));
  model.setParameter(aTorque, IntegerParameter(Expression{"load"}));
  model.setParameter(aFlow, RealParameter(1.5));
  model.setParameter(aLabel, StringParameter("main pump"));
  model.setParameter(bSpeed, RealParameter(Expression{"base"}));
  model.setParameter(vOpen, LogicalParameter(Expression{"speed > 0"}));
  pool.add("pumpWatch", "Pump");
  pool.add("pumpLog", "Pump");
  pool.add("valveWatch", "Valve");
}

void AgentWorld::run(IModelAgent& target, IModelData const& data,
                     std::vector<ParameterPath> const& changed) {
  ModelChange change;
  for (ParameterPath const& parameter : changed)
    change.add(parameter);
  std::ostream& previousSink = kernel::logging::Logger::sink();
  kernel::logging::Logger::setSink(recorder.logSink());
  try {
    target.execute(data, model, change);
  } catch (...) {
    kernel::logging::Logger::setSink(previousSink);
    throw;
  }
  kernel::logging::Logger::setSink(previousSink);
}

IUpdateable* AgentWorld::node(CallbackDependencyAgent& target, std::string const& name) {
  return target.createUpdateableObject(NodeInfo("CBCK", name));
}
