/*
 * Builds the scenario as a JSON document in memory, then prints it with two-space indentation and
 * a final newline. writeScenario() takes the description, objects, callbacks and steps in turn,
 * and helpers return the JSON value of each piece, with ValueWriter choosing the shape of a
 * parameter value by its type.
 */
#include "tools/scenario/ScenarioWriter.h"

#include <boost/variant/apply_visitor.hpp>
#include <boost/variant/static_visitor.hpp>
#include <nlohmann/json.hpp>

#include "conformance/tapeJson.h"

namespace {

using json = nlohmann::json;

// The text that ObjectPath's parser reads back as `path`. It is str() but for
// a path whose last level is all empty: str() ends that level in the "/" that
// the parser takes for a trailing one, so one more "/" keeps it.
std::string pathText(ObjectPath const& path) {
  std::vector<ObjectPath::Level> const& levels = path.getLevels();
  if (!levels.empty() && levels.back().first.empty() && levels.back().second.empty())
    return path.str() + "/";
  return path.str();
}

// The "kind" of a parameter value and its "value", one alternative at a
// time.
struct ValueWriter : boost::static_visitor<json> {
  json operator()(Unset) const { return nullptr; }
  json operator()(double real) const { return real; }
  json operator()(int integer) const { return integer; }
  json operator()(bool logical) const { return logical; }
  json operator()(std::string const& text) const { return text; }
  json operator()(Expression const& expression) const { return {{"expression", expression.text}}; }
  json operator()(PlainText const& text) const { return {{"plainText", text.text}}; }

  // Takes a parameter struct whose `value` is itself a variant and visits that with the same
  // visitor, down to a plain JSON form.
  template <class Parameter>
  json operator()(Parameter const& parameter) const {
    return boost::apply_visitor(*this, parameter.value);
  }

  template <class Element>
  json operator()(std::vector<Element> const& values) const {
    // Starting from an array makes an empty list come out as [] and not null. Elements go back
    // through the overloads, so 1.5 followed by an expression with text a gives [1.5,
    // {"expression": "a"}].
    json list = json::array();
    for (Element const& value : values)
      list.push_back((*this)(value));
    return list;
  }
  // Without these overloads the general template above would take the list types and read `value`,
  // but their elements are in `values`.
  json operator()(RealTripletParameter const& list) const { return (*this)(list.values); }
  json operator()(RealListParameter const& list) const { return (*this)(list.values); }
  json operator()(IntegerListParameter const& list) const { return (*this)(list.values); }
  json operator()(LogicalListParameter const& list) const { return (*this)(list.values); }
  json operator()(StringListParameter const& list) const { return (*this)(list.values); }
};

// {"kind": ..., "value": ...} for `value`, into `entry`.
void addValue(json& entry, ParameterValue const& value) {
  entry["kind"] = kindName(value);
  entry["value"] = boost::apply_visitor(ValueWriter(), value);
}

json callbackJson(Scenario::Callback const& callback) {
  json patterns = json::array();
  for (ObjectPath const& pattern : callback.patterns)
    patterns.push_back(pathText(pattern));
  return {{"name", callback.name}, {"patterns", patterns}, {"types", callback.types}};
}

json parameterJson(ParameterPath const& path) {
  return {{"object", pathText(path.getObjectPath())}, {"parameter", path.getName()}};
}

json stepJson(Scenario::Step const& step) {
  // An object from the start, so a step without edits is written as {} and keeps its place among
  // the steps.
  json result = json::object();
  if (!step.title.empty())
    result["title"] = step.title;
  if (!step.removeCallbacks.empty())
    result["removeCallbacks"] = step.removeCallbacks;
  // The first access to a missing key creates a null, which push_back() turns into an array, so a
  // step that adds no callbacks gets no "addCallbacks" member.
  for (Scenario::Callback const& callback : step.addCallbacks)
    result["addCallbacks"].push_back(callbackJson(callback));
  for (Scenario::Parameter const& parameter : step.set) {
    json entry = parameterJson(parameter.path);
    addValue(entry, parameter.value);
    result["set"].push_back(std::move(entry));
  }
  for (ParameterPath const& path : step.remove)
    result["remove"].push_back(parameterJson(path));
  return result;
}

}  // namespace

std::string writeScenario(Scenario const& scenario) {
  json document = json::object();
  if (!scenario.description.empty())
    document["description"] = scenario.description;
  for (Scenario::Object const& object : scenario.objects) {
    json entry = {{"path", pathText(object.path)}};
    // Parameters are keyed by name, so the names within one object must differ, or the later value
    // would replace the earlier.
    for (Scenario::NamedValue const& parameter : object.parameters)
      addValue(entry["parameters"][parameter.name], parameter.value);
    document["objects"].push_back(std::move(entry));
  }
  for (Scenario::Callback const& callback : scenario.callbacks)
    document["callbacks"].push_back(callbackJson(callback));
  for (Scenario::Step const& step : scenario.steps)
    document["steps"].push_back(stepJson(step));
  // dump() throws on a string that is not valid UTF-8, hence the requirement in the header.
  return document.dump(2) + "\n";
}
