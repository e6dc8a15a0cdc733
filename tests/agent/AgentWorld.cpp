/*
 * Fills the in-memory model and the pool for the agent tests and drives an agent through a single
 * change.
 */
#include "agent/AgentWorld.h"

#include <ostream>

#include "host/Logger.h"
#include "host/NodeInfo.h"
#include "inmemory/ModelChange.h"
#include "model/ParameterValue.h"
#include "inmemory/ScopedLoggerSettings.h"
#include "updateable/UpdateableCallbackSource.h"

// Members are initialized in declaration order, so `agent` must stay declared after the recorder,
// pool and rules it is built from.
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
  // Being a named local, it lives until after execute() returns; an unnamed temporary would be
  // gone before the call.
  ScopedLoggerSettings const sink(recorder.logSink());
  // `data` may be a different source, but the second argument is this world's own model in every
  // run.
  target.execute(data, model, change);
}

IUpdateable* AgentWorld::node(CallbackDependencyAgent& target, std::string const& name) {
  return target.createUpdateableObject(NodeInfo("CBCK", name));
}
