// Fuzzes the scenario runner's loader with arbitrary bytes: every input
// either loads or is refused with a ScenarioError whose message names the
// file (and the place, when there is one) and is fit to print whole: valid
// UTF-8 with no control character, and what() is all of it. A scenario that loads is checked
// against what the loader promises: unique object paths and callback names,
// parameters kept in name order, and steps that name only declared objects,
// existing parameters and callbacks in the pool.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "tools/scenario/Scenario.h"
#include "tools/scenario/ScenarioError.h"
#include "tools/scenario/ScenarioLoader.h"
#include "tools/scenario/TerminalEscape.h"

namespace {

constexpr char kFileName[] = "fuzz.json";

// Whether `text` is valid UTF-8, by the JSON library's own check, which
// refuses to write ill-formed text.
bool isUtf8(std::string const& text) {
  try {
    static_cast<void>(nlohmann::json(text).dump());
    return true;
  } catch (nlohmann::json::type_error const&) {
    return false;
  }
}

void checkError(ScenarioError const& error) {
  std::string const& message = error.message();
  std::string const prefix = std::string(kFileName) + ": " +
                             (error.place().empty() ? "" : escapeForTerminal(error.place()) + ": ");
  fuzzCheck(error.file() == kFileName, "the error names the file");
  fuzzCheck(message.size() > prefix.size() && message.compare(0, prefix.size(), prefix) == 0,
            "the message is FILE: PLACE: PROBLEM");
  fuzzCheck(message == error.what(), "what() is the whole message");
  fuzzCheck(std::none_of(message.begin(), message.end(),
                         [](char c) {
                           unsigned char const byte = static_cast<unsigned char>(c);
                           return byte < 0x20 || byte == 0x7f;
                         }),
            "the message holds no control character");
  fuzzCheck(isUtf8(message), "the message is valid UTF-8");
}

void checkCallbacks(std::vector<Scenario::Callback> const& callbacks, std::set<std::string>& taken,
                    std::set<std::string>& pool) {
  for (Scenario::Callback const& callback : callbacks) {
    fuzzCheck(!callback.name.empty(), "a callback has a name");
    fuzzCheck(taken.insert(callback.name).second, "a callback name is taken once");
    pool.insert(callback.name);
  }
}

void checkScenario(Scenario const& scenario) {
  std::vector<ObjectPath> declared;
  std::map<std::string, std::set<std::string>> parameters;  // by object text
  for (Scenario::Object const& object : scenario.objects) {
    fuzzCheck(std::find(declared.begin(), declared.end(), object.path) == declared.end(),
              "an object is declared once");
    declared.push_back(object.path);
    std::set<std::string>& names = parameters[object.path.str()];
    for (Scenario::NamedValue const& parameter : object.parameters) {
      fuzzCheck(names.empty() || *names.rbegin() < parameter.name,
                "parameters come in the order of their names, each once");
      names.insert(parameter.name);
    }
  }
  auto const isDeclared = [&declared](ObjectPath const& path) {
    return std::find(declared.begin(), declared.end(), path) != declared.end();
  };

  std::set<std::string> taken;
  std::set<std::string> pool;
  checkCallbacks(scenario.callbacks, taken, pool);
  for (Scenario::Step const& step : scenario.steps) {
    for (std::string const& name : step.removeCallbacks)
      fuzzCheck(pool.erase(name) == 1, "a step removes only callbacks in the pool");
    checkCallbacks(step.addCallbacks, taken, pool);
    for (Scenario::Parameter const& parameter : step.set) {
      fuzzCheck(isDeclared(parameter.path.getObjectPath()), "a step sets only declared objects");
      parameters[parameter.path.getObjectPath().str()].insert(parameter.path.getName());
    }
    for (ParameterPath const& path : step.remove) {
      fuzzCheck(isDeclared(path.getObjectPath()), "a step removes only from declared objects");
      fuzzCheck(parameters[path.getObjectPath().str()].erase(path.getName()) == 1,
                "a step removes only parameters that exist");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  std::string const text(reinterpret_cast<char const*>(data), size);
  try {
    checkScenario(loadScenario(text, kFileName));
  } catch (ScenarioError const& error) {
    checkError(error);
  } catch (std::exception const&) {
    fuzzCheck(false, "the loader threw something other than a ScenarioError");
  }
  return 0;
}
