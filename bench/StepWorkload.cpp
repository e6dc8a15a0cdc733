/*
 * Builds a model of many pumps, then repeats small edits, each step ending in one applyChange()
 * whose number of updated nodes tells whether it did the expected work. Both kinds of step share
 * one counter, so the first pump's text changes in whatever order they are called.
 */
#include "StepWorkload.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host/CallbackAgent.h"
#include "model/Expression.h"
#include "model/ParameterValue.h"

namespace {

constexpr int kAreas = 100;
constexpr std::size_t kPumpCallbacks = 4;

std::shared_ptr<CallbackAgent> watcher(std::string const& name, std::string const& pattern,
                                       std::string const& type) {
  return std::make_shared<CallbackAgent>(name, std::vector<ObjectPath>{ObjectPath(pattern)},
                                         std::vector<std::string>{type});
}

}  // namespace

StepWorkload::StepWorkload(int objects)
    : objects_(objects),
      pumpSpeed_(ObjectPath("/Area:a0/Pump:p0"), "speed"),
      valveSpeed_(ObjectPath("/Line:l0/Valve:v0"), "speed") {
  for (int i = 0; i < objects; ++i) {
    ObjectPath const pump("/Area:a" + std::to_string(i % kAreas) + "/Pump:p" + std::to_string(i));
    host_.addObject(pump);
    host_.loadParameter(pump, "speed", RealParameter(Expression{"x" + std::to_string(i) + " * 2"}));
    host_.loadParameter(pump, "flow", RealParameter(1.5));
  }
  for (std::size_t k = 0; k < kPumpCallbacks; ++k)
    host_.addCallback(watcher("pumps" + std::to_string(k), "/*:Area/*:Pump", "Pump"));
  host_.addCallback(watcher("valves", "/*:Line/*:Valve", "Valve"));
  // Two steps, because each flips the valve: it gains its expression and loses it again, so the
  // first timed step finds a plain value there.
  structureStep();
  structureStep();
}

Expression StepWorkload::nextExpression() {
  // The counter rises first, so the factors run 3, 2, 3 and so on; the first differs from the 2
  // that the constructor loaded.
  return Expression{"x0 * " + std::to_string(++steps_ % 2 + 2)};
}

bool StepWorkload::oneChangeStep() {
  host_.setParameter(pumpSpeed_, RealParameter(nextExpression()));
  return host_.applyChange().pass.updated.size() == kPumpCallbacks;
}

bool StepWorkload::structureStep() {
  // Flipped before the edits, so that the count expected below describes the new state: 5 on
  // gaining the expression, 4 on losing it.
  valveHoldsExpression_ = !valveHoldsExpression_;
  if (valveHoldsExpression_)
    host_.setParameter(valveSpeed_, RealParameter(Expression{"v0 + 1"}));
  else
    host_.setParameter(valveSpeed_, RealParameter(0.5));
  host_.setParameter(pumpSpeed_, RealParameter(nextExpression()));
  std::size_t const expected = kPumpCallbacks + (valveHoldsExpression_ ? 1 : 0);
  return host_.applyChange().pass.updated.size() == expected;
}
