#ifndef VORN_TESTS_AGENT_AGENT_WORLD_H_
#define VORN_TESTS_AGENT_AGENT_WORLD_H_

#include <string>
#include <vector>

#include "agent/CallbackDependencyAgent.h"
#include "agent/ChangeRecorder.h"
#include "agent/RecordingCallbackPool.h"
#include "host/IModelAgent.h"
#include "host/IModelData.h"
#include "host/IUpdateable.h"
#include "host/ParameterPath.h"
#include "inmemory/BasicRules.h"
#include "inmemory/InMemoryModel.h"
#include "model/ObjectPath.h"

// One agent on an in-memory host, wired as the factory wires it, with its
// pool and listener recording into `recorder`.
//
// The model holds two pumps and a valve below one plant:
//   /Plant:p1/Pump:a   speed (real expression), torque (integer expression),
//                      flow (real 1.5), label (string)
//   /Plant:p1/Pump:b   speed (real expression)
//   /Plant:p1/Valve:v  open (logical expression)
// The pool holds "pumpWatch" and "pumpLog" (type Pump) and "valveWatch"
// (type Valve), all of them new.
class AgentWorld {
 public:
  AgentWorld();

  // Hands `agent` one change of the parameters `changed`, reading `data`,
  // with the logger's sink set to the recorder's for the call.
  void run(IModelAgent& agent, IModelData const& data, std::vector<ParameterPath> const& changed);

  // Hands this world's agent one change, reading the model.
  void change(std::vector<ParameterPath> const& changed) { run(agent, model, changed); }

  // The node that `target` serves for the callback `name`.
  static IUpdateable* node(CallbackDependencyAgent& target, std::string const& name);
  IUpdateable* node(std::string const& name) { return node(agent, name); }

  ObjectPath const pumpA{"/Plant:p1/Pump:a"};
  ObjectPath const pumpB{"/Plant:p1/Pump:b"};
  ObjectPath const valve{"/Plant:p1/Valve:v"};
  ParameterPath const aSpeed{pumpA, "speed"};
  ParameterPath const aTorque{pumpA, "torque"};
  ParameterPath const aFlow{pumpA, "flow"};
  ParameterPath const aLabel{pumpA, "label"};
  ParameterPath const bSpeed{pumpB, "speed"};
  ParameterPath const vOpen{valve, "open"};

  InMemoryModel model;
  ChangeRecorder recorder;
  RecordingCallbackPool pool{recorder};
  BasicRules rules;
  CallbackDependencyAgent agent;
};

#endif  // VORN_TESTS_AGENT_AGENT_WORLD_H_
