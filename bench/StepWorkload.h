#ifndef VORN_BENCH_STEP_WORKLOAD_H_
#define VORN_BENCH_STEP_WORKLOAD_H_

#include "inmemory/ReferenceHost.h"
#include "model/ObjectPath.h"

// The reference host with its own propagating manager, for timing whole
// steps of a running host: the edits, the agent's execution and the pass.
//
// The model holds `objects` pumps "/Area:aK/Pump:pI" (100 areas), each with
// an expression parameter "speed" and a plain one, and one valve
// "/Line:l0/Valve:v0"; four callbacks watch "/*:Area/*:Pump" and concern
// Pump, and one watches "/*:Line/*:Valve" and concerns Valve. The valve sits
// apart from the pumps because finding a callback's parents presents every
// object below the objects its pattern's levels found: a valve among the
// pumps would have the valve callback's discovery present every pump. The
// workload starts in the steady state: the pump callbacks are linked under
// every pump's "speed", and only the first pump and the valve are
// remembered. Logging is off, as in production.
class StepWorkload {
 public:
  explicit StepWorkload(int objects);

  StepWorkload(StepWorkload const&) = delete;
  StepWorkload& operator=(StepWorkload const&) = delete;

  // One step that changes the text of the first pump's expression. Returns
  // whether its pass updated the four pump callbacks and nothing else.
  bool oneChangeStep();

  // One step that changes the structure: the valve's "speed" gains an
  // expression or loses it (turn about), and the first pump's expression
  // changes its text. Returns whether its pass updated the four pump
  // callbacks, and the valve callback when the valve gained its expression
  // (the agent announces callbacks for expressions only), and nothing else.
  bool structureStep();

  int objects() const { return objects_; }

 private:
  // The text of the pump's expression, other at each call.
  Expression nextExpression();

  ReferenceHost host_;
  int objects_;
  ParameterPath pumpSpeed_;
  ParameterPath valveSpeed_;
  bool valveHoldsExpression_ = false;
  std::size_t steps_ = 0;
};

#endif  // VORN_BENCH_STEP_WORKLOAD_H_
