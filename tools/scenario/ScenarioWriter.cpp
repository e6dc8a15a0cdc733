/*
 * Builds one nlohmann::json tree from a Scenario and dumps it as text with a closing newline.
 * Small helpers turn each callback, object and parameter reference into a JSON value, and the same
 * ones serve both the initial scenario and its steps, so the two spell these things alike. Lists
 * are appended to members that come into being on the first append, which is how empty ones stay
 * out of the text.
 */
#include "tools/scenario/ScenarioWriter.h"

#include <nlohmann/json.hpp>

#include "formats/JsonShapes.h"
#include "formats/PathText.h"

namespace {

using json = nlohmann::json;

// {"kind": ..., "value": ...} for `value`, into `entry`.
void addValue(json& entry, ParameterValue const& value) {
  // Merges into `entry` rather than replacing it, so the "object" and "parameter" members that
  // stepJson() put there stay. A null `entry` becomes an object first.
  entry.update(valueJson(value));
}

json scenarioCallbackJson(Scenario::Callback const& callback) {
  json patterns = json::array();
  for (ObjectPath const& pattern : callback.patterns)
    patterns.push_back(pathText(pattern));
  return {{"name", callback.name}, {"patterns", patterns}, {"types", callback.types}};
}

json scenarioParameterJson(ParameterPath const& path) {
  return {{"object", pathText(path.getObjectPath())}, {"parameter", path.getName()}};
}

// The member "reads" of `entry` for `reads`, when there are any.
void addReads(json& entry, std::vector<ParameterPath> const& reads) {
  for (ParameterPath const& read : reads)
    entry["reads"].push_back(scenarioParameterJson(read));
}

json objectJson(Scenario::Object const& object) {
  json entry = {{"path", pathText(object.path)}};
  for (Scenario::NamedValue const& parameter : object.parameters) {
    // operator[] creates "parameters" and the named member as null when absent, so an object
    // without parameters gets no "parameters" member.
    json& value = entry["parameters"][parameter.name];
    addValue(value, parameter.value);
    addReads(value, parameter.reads);
  }
  return entry;
}

json stepJson(Scenario::Step const& step) {
  // Starts as an object, not null, so that a step that does nothing is written as {}.
  json result = json::object();
  if (!step.title.empty())
    result["title"] = step.title;
  for (ObjectPath const& path : step.removeObjects)
    result["removeObjects"].push_back(pathText(path));
  for (Scenario::Object const& object : step.addObjects)
    result["addObjects"].push_back(objectJson(object));
  // The names are assigned as a whole list, which would write [] when empty; the loops around it
  // need no such test.
  if (!step.removeCallbacks.empty())
    result["removeCallbacks"] = step.removeCallbacks;
  for (Scenario::Callback const& callback : step.addCallbacks)
    result["addCallbacks"].push_back(scenarioCallbackJson(callback));
  for (Scenario::Parameter const& parameter : step.set) {
    json entry = scenarioParameterJson(parameter.path);
    addValue(entry, parameter.value);
    addReads(entry, parameter.reads);
    result["set"].push_back(std::move(entry));
  }
  for (ParameterPath const& path : step.remove)
    result["remove"].push_back(scenarioParameterJson(path));
  return result;
}

}  // namespace

std::string writeScenario(Scenario const& scenario) {
  // An empty scenario thus gives {} and a newline, not null.
  json document = json::object();
  if (!scenario.description.empty())
    document["description"] = scenario.description;
  for (Scenario::Object const& object : scenario.objects)
    document["objects"].push_back(objectJson(object));
  for (Scenario::Callback const& callback : scenario.callbacks)
    document["callbacks"].push_back(scenarioCallbackJson(callback));
  for (Scenario::Step const& step : scenario.steps)
    document["steps"].push_back(stepJson(step));
  return jsonText(document, 2) + "\n";
}
