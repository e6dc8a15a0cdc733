#ifndef VORN_TOOLS_SCENARIO_SCENARIO_H_
#define VORN_TOOLS_SCENARIO_SCENARIO_H_

#include <string>
#include <vector>

#include "formats/Kinds.h"
#include "host/ParameterPath.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"

// A scenario as loaded from its file and checked: the model's objects before
// the first step, the callbacks in the pool before the first step, and the
// steps, each of which is one model change. Every name a step uses refers to
// something that exists at that step (see loadScenario()).
struct Scenario {
  struct Callback {
    std::string name;
    std::vector<ObjectPath> patterns;
    std::vector<std::string> types;

    bool operator==(Callback const& other) const {
      return name == other.name && patterns == other.patterns && types == other.types;
    }
  };

  struct Parameter {
    ParameterPath path;
    ParameterValue value;
    // The parameters its expression reads, in the order given; only a value
    // that holds an expression reads any.
    std::vector<ParameterPath> reads = {};

    bool operator==(Parameter const& other) const {
      return path == other.path && sameValue(value, other.value) && reads == other.reads;
    }
  };

  // A parameter of a declared object, named within it: many parameters of
  // an object of many levels cost their names, not copies of its path.
  struct NamedValue {
    std::string name;
    ParameterValue value;
    std::vector<ParameterPath> reads = {};  // as Parameter::reads

    bool operator==(NamedValue const& other) const {
      return name == other.name && sameValue(value, other.value) && reads == other.reads;
    }
  };

  struct Object {
    ObjectPath path;
    std::vector<NamedValue> parameters;  // in the order of their names

    bool operator==(Object const& other) const {
      return path == other.path && parameters == other.parameters;
    }
  };

  // One model change. The step's parts take effect in this order: objects
  // removed (each with the objects below it), objects added (each with its
  // parameters and the objects above it that are missing), callbacks
  // removed, callbacks added, parameters set, parameters removed.
  struct Step {
    std::string title;
    std::vector<ObjectPath> removeObjects;
    std::vector<Object> addObjects;
    std::vector<std::string> removeCallbacks;
    std::vector<Callback> addCallbacks;
    std::vector<Parameter> set;
    std::vector<ParameterPath> remove;

    bool operator==(Step const& other) const {
      return title == other.title && removeObjects == other.removeObjects &&
             addObjects == other.addObjects && removeCallbacks == other.removeCallbacks &&
             addCallbacks == other.addCallbacks && set == other.set && remove == other.remove;
    }
  };

  std::string description;
  std::vector<Object> objects;
  std::vector<Callback> callbacks;
  std::vector<Step> steps;

  // What is valid but cannot be meant, such as a pattern that matches no
  // object: one message per finding, "FILE: PLACE: warning: PROBLEM", with
  // the outside text in it escaped.
  std::vector<std::string> warnings;

  // Whether the two say the same: equal descriptions, objects, callbacks and
  // steps, with paths equal level by level and values the same
  // (sameValue(), under which a NaN is itself). The warnings take no part, since
  // they place their findings in the text that a scenario was loaded from.
  bool operator==(Scenario const& other) const {
    return description == other.description && objects == other.objects &&
           callbacks == other.callbacks && steps == other.steps;
  }
  bool operator!=(Scenario const& other) const { return !(*this == other); }
};

#endif  // VORN_TOOLS_SCENARIO_SCENARIO_H_
