/*
 * Turns a stream of random numbers into a host's objects plus a list of steps to run on it, and
 * renders the result as text. makeScenario() builds the objects first, because the steps then draw
 * object indexes and paths from them. Each draw uses up part of the stream, so adding, dropping or
 * moving one changes what every later draw decides, and a known seed or fuzzer input then yields
 * another scenario. describe() only reads the finished scenario.
 */
#include "sidebyside/Scenario.h"

#include <sstream>

#include "host/ObjectPathOutput.h"

namespace {

// "Pump" and "pump" differ only in case and the last entry is empty, so a scenario can hold types
// that a case-blind comparison would confuse.
std::vector<std::string> const kTypes = {"Plant", "Pump", "Valve", "pump", ""};
// The rootTexts a host gives its paths: the root's type text, which may be
// one of the objects' type texts too.
std::vector<std::string> const kRootTexts = {"", "Root", "Pump", "Plant"};
// Objects, parameter steps and changed sets all draw from these few names, so a change often names
// a parameter that the object really holds.
std::vector<std::string> const kParameterNames = {"p", "q", "r", "s"};
std::vector<std::string> const kNodeTypes = {"CBCK", "EXRF", "cbck", ""};
std::vector<LoggerSetting> const kLoggerSettings = {{false, 5}, {true, 4}, {true, 5}, {true, 7}};

// The first holds an expression, so that an input that runs out of choices
// (all zeros) still gives expressions.
std::vector<ParameterValue> const& values() {
  // Built on the first call and then shared. addObjects() takes entry 0 as its expression, so that
  // entry has to stay first.
  static std::vector<ParameterValue> const values = {
      RealParameter(Expression{"x"}),
      RealParameter(1.5),
      RealParameter(PlainText{"t"}),
      IntegerParameter(Expression{}),
      IntegerParameter(3),
      LogicalParameter(Expression{"b"}),
      StringParameter(std::string("=x")),
      RealListParameter{{RealParameter(1.0), RealParameter(Expression{})}},
      RealTripletParameter{{RealParameter(1.0), RealParameter(2.0), RealParameter(3.0)}},
      StringListParameter{},
      LogicalListParameter{{LogicalParameter(true)}},
      IntegerListParameter{{IntegerParameter(Expression{"i"})}},
  };
  return values;
}

// `from` must not be empty, since below() needs n > 0. The result refers into `from`, so with a
// temporary vector it has to be used within the same full expression.
template <class T>
T const& pick(Choices& choices, std::vector<T> const& from) {
  return from[choices.below(from.size())];
}

std::map<std::string, ParameterValue> makeParameters(Choices& choices) {
  std::map<std::string, ParameterValue> parameters;
  for (std::string const& name : kParameterNames) {
    // Each name is held or not on its own draw, and a value is drawn only for a held name. A run
    // of zeros gives no parameters at all.
    if (choices.oneIn(2))
      parameters[name] = pick(choices, values());
  }
  return parameters;
}

// Objects are appended parent first, and each one's levels are its parent's plus one more. The
// root keeps no levels and parent -1.
void addObjects(Choices& choices, Scenario& scenario) {
  HostObject root;
  root.rootText = pick(choices, kRootTexts);
  root.parameters = makeParameters(choices);
  // The root's rootTexts matter only where the root holds an expression.
  if (!choices.oneIn(4))
    root.parameters["p"] = values()[0];
  scenario.objects.push_back(root);
  // One to seven objects join the root, so a scenario has two to eight.
  std::size_t const count = 1 + choices.below(7);
  for (std::size_t i = 1; i <= count; ++i) {
    HostObject object;
    // `i` is also the index this object will get, so below(i) picks a parent that already exists:
    // object 3 can hang below 0, 1 or 2, and no cycle can arise.
    object.parent = static_cast<int>(choices.below(i));
    object.levels = scenario.objects[object.parent].levels;
    std::string second = choices.oneIn(4) ? "" : "o" + std::to_string(i);
    object.levels.emplace_back(pick(choices, kTypes), second);
    // Keeps the objects' paths distinct. Only an empty second text can clash, since no earlier
    // object ends in "o" plus this index: if objects 1 and 3 both come out as Pump with an empty
    // text below the root, object 3 becomes "o3".
    for (HostObject const& other : scenario.objects) {
      if (other.levels == object.levels)
        object.levels.back().second = "o" + std::to_string(i);
    }
    object.rootText = choices.oneIn(4) ? pick(choices, kRootTexts) : "";
    object.parameters = makeParameters(choices);
    object.presentedTwice = choices.oneIn(8);
    if (object.presentedTwice)
      object.secondParameters = makeParameters(choices);
    object.listedTwice = choices.oneIn(8);
    scenario.objects.push_back(object);
  }
  // The root was copied into the vector above, so the entry there is changed and not the local
  // `root`. Its listedTwice stays false, as it has no parent to be listed below.
  scenario.objects[0].presentedTwice = choices.oneIn(8);
  if (scenario.objects[0].presentedTwice)
    scenario.objects[0].secondParameters = makeParameters(choices);
  scenario.deepBelow = choices.oneIn(3);
}

// Gives zero to three levels. Of the first texts, only "Plant" is also an object's type, and the
// second texts come from the type table rather than from the objects' "o" names.
ObjectPath makePattern(Choices& choices) {
  std::vector<ObjectPath::Level> levels;
  for (std::size_t count = choices.below(4); count > 0; --count)
    levels.emplace_back(pick(choices, std::vector<std::string>{"_", "x", "Plant"}),
                        pick(choices, kTypes));
  return ObjectPath(levels, pick(choices, kRootTexts));
}

// A path the change names: an object's, with a rootText of the host's
// choice, or one naming no object.
ObjectPath makeChangedPath(Choices& choices, Scenario const& scenario) {
  // The root is favoured, and one index past the end stands for no object. With four objects,
  // below(5) gives 0 to 4, and 4 leads to the "Nowhere" path, which matches no object because
  // "Nowhere" is not among the types.
  std::size_t const object =
      choices.oneIn(3) ? 0 : choices.below(scenario.objects.size() + 1);
  if (object == scenario.objects.size())
    return ObjectPath({{"Nowhere", "n"}}, "");
  std::vector<ObjectPath::Level> const& levels = scenario.objects[object].levels;
  std::string rootText = levels.empty() || choices.oneIn(4) ? pick(choices, kRootTexts) : "";
  return ObjectPath(levels, rootText);
}

// Every host call the agent and its nodes make, but the registration.
std::vector<HostOp> const kFaultOps = {
    HostOp::kGetObject,     HostOp::kGetEntries,
    HostOp::kApply,         HostOp::kChangedParameters,
    HostOp::kGetCallback,   HostOp::kGetCallbackNamesWithAspect,
    HostOp::kGetNewCallbackNamesWithAspect, HostOp::kClearNewCallbackNames,
    HostOp::kCallbackAspect, HostOp::kSetPending,
    HostOp::kReplaceAffectedExprParams, HostOp::kPrint,
    HostOp::kNodeChanged,
};

// A fault at one of the step's first `within` host calls, or at one of the
// first calls of one operation.
void armFault(Choices& choices, Step& step, std::size_t within) {
  // An unarmed step keeps faultAt at 0, which means no fault. The armed counts below therefore
  // start at 1.
  if (!choices.oneIn(2))
    return;
  step.faultByOp = choices.oneIn(2);
  if (step.faultByOp) {
    step.faultOp = pick(choices, kFaultOps);
    step.faultAt = 1 + choices.below(3);
  } else {
    // With `within` 12 this gives 1 to 12. A count beyond the calls the step really makes falls on
    // none of them.
    step.faultAt = 1 + choices.below(within);
  }
  // The draw covers the values 0 to 2, so a kind numbered higher is not chosen until the 3 is
  // raised here and in makeScenario().
  step.fault = static_cast<FaultKind>(choices.below(3));
}

// Appends steps to the scenario while tracking which callback names exist at that point of the
// sequence. It keeps references, so the choices and the scenario must outlive it, and the objects
// must already be in place.
class Steps {
 public:
  Steps(Choices& choices, Scenario& scenario) : choices_(choices), scenario_(scenario) {}

  void add(std::size_t maxSteps) {
    // One to three callbacks come first, so the steps after them have names to draw.
    for (std::size_t count = 1 + choices_.below(3); count > 0; --count)
      addCallback();
    // maxSteps must be above 0, because below() needs a positive range.
    for (std::size_t count = 1 + choices_.below(maxSteps); count > 0; --count) {
      // The share of each kind is its number of cases out of 20. The values 0 to 7 have no case
      // and fall to default, so a change comes up most often, and also when the draws are all
      // zero.
      switch (choices_.below(20)) {
        case 8:
        case 9:
          addCallback();
          break;
        case 10:
          nameStep(Step::Kind::kRemoveCallback, listed_);
          break;
        case 11:
          // Drawn from every name ever added, so a callback that was already removed can be
          // forgotten too.
          nameStep(Step::Kind::kForgetCallback, everyName_);
          break;
        case 12:
        case 13:
          parameterStep(Step::Kind::kSetParameter);
          break;
        case 14:
          parameterStep(Step::Kind::kRemoveParameter);
          break;
        case 15:
        case 16:
          lookUp();
          break;
        case 17:
        case 18:
        case 19:
          drive();
          break;
        default:
          change();
          break;
      }
    }
  }

 private:
  void addCallback() {
    Step step(Step::Kind::kAddCallback);
    // everyName_ never shrinks, so a name is not reused after a removal: with cb0 and cb1 added
    // and cb0 removed, the next is still cb2.
    step.callback.name = "cb" + std::to_string(everyName_.size());
    std::vector<std::string> const types = {"Plant", "Pump", "Valve", "pump", "", "Root"};
    for (std::size_t count = choices_.below(4); count > 0; --count)
      step.callback.types.push_back(pick(choices_, types));
    for (std::size_t count = choices_.below(3); count > 0; --count)
      step.callback.patterns.push_back(makePattern(choices_));
    everyName_.push_back(step.callback.name);
    listed_.push_back(step.callback.name);
    scenario_.steps.push_back(step);
  }

  // Adds no step when `from` is empty, which happens once every listed callback has been removed.
  void nameStep(Step::Kind kind, std::vector<std::string>& from) {
    if (from.empty())
      return;
    Step step(kind);
    std::size_t const which = choices_.below(from.size());
    step.name = from[which];
    // Only a removal takes the name out of the list, so each callback is removed at most once,
    // while it can be forgotten repeatedly.
    if (kind == Step::Kind::kRemoveCallback)
      from.erase(from.begin() + static_cast<std::ptrdiff_t>(which));
    scenario_.steps.push_back(step);
  }

  void parameterStep(Step::Kind kind) {
    Step step(kind);
    step.object = static_cast<int>(choices_.below(scenario_.objects.size()));
    step.name = pick(choices_, kParameterNames);
    // Drawn for a removal as well, so both kinds use the same number of choices. The object need
    // not hold the parameter that is removed.
    step.value = pick(choices_, values());
    scenario_.steps.push_back(step);
  }

  std::string someName() {
    // The extra index stands for a name that no callback has: with three names, a draw of 3 gives
    // "unknown". It also keeps the range above 0 when there are no names.
    std::size_t const which = choices_.below(everyName_.size() + 1);
    return which < everyName_.size() ? everyName_[which] : "unknown";
  }

  void lookUp() {
    Step step(Step::Kind::kLookUp);
    step.type = pick(choices_, kNodeTypes);
    step.name = someName();
    scenario_.steps.push_back(step);
  }

  void drive() {
    Step step(Step::Kind::kDrive);
    step.name = someName();
    armFault(choices_, step, 12);
    scenario_.steps.push_back(step);
  }

  void change() {
    Step step(Step::Kind::kChange);
    // One to four pairs, drawn independently, so the same path and name can occur twice in one
    // change.
    for (std::size_t count = 1 + choices_.below(4); count > 0; --count)
      step.changed.emplace_back(makeChangedPath(choices_, scenario_),
                                pick(choices_, kParameterNames));
    // Five times in six the set is left alone; otherwise the value is 1 or 2.
    step.rewrite = choices_.oneIn(6) ? static_cast<int>(1 + choices_.below(2)) : 0;
    step.logger = pick(choices_, kLoggerSettings);
    armFault(choices_, step, 30);
    scenario_.steps.push_back(step);
  }

  Choices& choices_;
  Scenario& scenario_;
  std::vector<std::string> everyName_;
  // Names added and not yet removed. A forgotten name stays here, since the pool still lists it.
  std::vector<std::string> listed_;
};

std::string pathText(ObjectPath const& path) {
  return objectText(path) + "{" + path.getRootText() + "}";
}

char const* kindName(Step::Kind kind) {
  switch (kind) {
    case Step::Kind::kChange:
      return "change";
    case Step::Kind::kAddCallback:
      return "add callback";
    case Step::Kind::kRemoveCallback:
      return "remove callback";
    case Step::Kind::kForgetCallback:
      return "forget callback";
    case Step::Kind::kSetParameter:
      return "set parameter";
    case Step::Kind::kRemoveParameter:
      return "remove parameter";
    case Step::Kind::kLookUp:
      return "look up";
    case Step::Kind::kDrive:
      return "drive";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so a compiler can
  // warn when a new kind lacks its text.
  return "?";
}

}  // namespace

Scenario makeScenario(Choices& choices, std::size_t maxSteps) {
  Scenario scenario;
  addObjects(choices, scenario);
  scenario.registrationThrows = choices.oneIn(16);
  // Drawn even when registration does not throw, so the steps start at the same point of the
  // stream either way.
  scenario.registrationFault = static_cast<FaultKind>(choices.below(3));
  Steps(choices, scenario).add(maxSteps);
  return scenario;
}

std::string describe(Scenario const& scenario) {
  std::ostringstream out;
  if (scenario.registrationThrows)
    out << "registration throws " << faultKindName(scenario.registrationFault) << "\n";
  out << "objects (selector 3 presents " << (scenario.deepBelow ? "every object" : "direct objects")
      << " below):\n";
  // Printed in index order with the root first, so "object 2" in a step below means the third line
  // here. Parameters show the number of their value's kind, not the value.
  for (HostObject const& object : scenario.objects) {
    out << "  " << pathText(ObjectPath(object.levels, object.rootText)) << " parameters";
    for (auto const& parameter : object.parameters)
      out << " " << parameter.first << "=" << parameter.second.which();
    if (object.presentedTwice)
      out << ", presented twice";
    if (object.listedTwice)
      out << ", listed twice";
    out << "\n";
  }
  out << "steps:\n";
  for (Step const& step : scenario.steps) {
    out << "  " << kindName(step.kind);
    switch (step.kind) {
      case Step::Kind::kChange:
        for (auto const& changed : step.changed)
          out << " " << pathText(changed.first) << "#" << changed.second;
        out << " rewrite " << step.rewrite << " logger " << step.logger.initialized << "/"
            << step.logger.verbosity;
        break;
      case Step::Kind::kAddCallback:
        out << " " << step.callback.name << " types";
        for (std::string const& type : step.callback.types)
          out << " '" << type << "'";
        out << " patterns";
        for (ObjectPath const& pattern : step.callback.patterns)
          out << " " << pathText(pattern);
        break;
      case Step::Kind::kSetParameter:
      case Step::Kind::kRemoveParameter:
        out << " object " << step.object << " " << step.name << " = kind " << step.value.which();
        break;
      default:
        // The kinds that work by name share this form. Only a look-up sets a type, so the others
        // print empty quotes.
        out << " '" << step.type << "' " << step.name;
        break;
    }
    if (step.faultAt != 0) {
      out << " fault at call " << step.faultAt;
      if (step.faultByOp)
        out << " of " << hostOpName(step.faultOp);
      out << " " << faultKindName(step.fault);
    }
    out << "\n";
  }
  return out.str();
}
