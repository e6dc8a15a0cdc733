// Fuzzes the scenario runner's loader with arbitrary bytes: every input
// either loads or is refused with a ScenarioError whose message names the
// file (and the place, when there is one) and is fit to print whole: valid
// UTF-8 with no control character, and what() is all of it.
//
// The one reading of the text agrees with the JSON library: readJson()
// refuses a text as malformed only when the library's own parse refuses it,
// and reads a text whole only when the library accepts it, into a tree that
// holds the library's own document; what it accepts, jsonOffsets() places
// without failing, at the very text of each value and member name. A scenario that loads is checked
// against what the loader promises: unique object paths and callback names,
// parameters kept in name order, and steps that name only declared objects,
// existing parameters and callbacks in the pool, and it says what the input
// says: written back to JSON and loaded again, it gives the same scenario
// with as many warnings, and its paths and values, written and read as a
// tape holds them, are what they were.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "formats/JsonShapes.h"
#include "formats/Kinds.h"
#include "host/ParameterPath.h"
#include "model/ObjectPath.h"
#include "model/hasExpression.h"
#include "tools/scenario/JsonLocation.h"
#include "tools/scenario/Scenario.h"
#include "tools/scenario/ScenarioError.h"
#include "tools/scenario/ScenarioLoader.h"
#include "tools/scenario/ScenarioWriter.h"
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

// Whether `above` is `path` or an object above it.
bool isAtOrAbove(ObjectPath const& above, ObjectPath const& path) {
  std::vector<ObjectPath::Level> const& levels = above.getLevels();
  return levels.size() <= path.getLevels().size() &&
         std::equal(levels.begin(), levels.end(), path.getLevels().begin());
}

// Whether `from`, what `reads` says each parameter reads, leads back to
// `from`.
bool readsLeadBack(std::map<std::string, std::vector<std::string>> const& reads,
                   std::string const& from) {
  std::set<std::string> seen;
  std::vector<std::string> toVisit{from};
  while (!toVisit.empty()) {
    std::string const name = toVisit.back();
    toVisit.pop_back();
    auto const found = reads.find(name);
    if (found == reads.end())
      continue;
    for (std::string const& read : found->second) {
      if (read == from)
        return true;
      if (seen.insert(read).second)
        toVisit.push_back(read);
    }
  }
  return false;
}

// The declared objects as a plain list, which the steps edit; an object of
// the model is a declared one or one above it.
struct PlainModel {
  std::vector<ObjectPath> declared;
  std::map<std::string, std::set<std::string>> parameters;  // by object text
  std::map<std::string, std::vector<std::string>> reads;     // by parameter text

  bool isDeclared(ObjectPath const& path) const {
    return std::find(declared.begin(), declared.end(), path) != declared.end();
  }

  void declare(Scenario::Object const& object) {
    fuzzCheck(!isDeclared(object.path), "an object is declared once at a time");
    declared.push_back(object.path);
    std::set<std::string>& names = parameters[object.path.str()];
    names.clear();
    for (Scenario::NamedValue const& parameter : object.parameters) {
      fuzzCheck(names.empty() || *names.rbegin() < parameter.name,
                "parameters come in the order of their names, each once");
      names.insert(parameter.name);
      setReads(ParameterPath(object.path, parameter.name), parameter.value, parameter.reads);
    }
  }

  void remove(ObjectPath const& path) {
    fuzzCheck(std::any_of(declared.begin(), declared.end(),
                          [&path](ObjectPath const& object) { return isAtOrAbove(path, object); }),
              "a step removes only objects of the model");
    for (ObjectPath const& object : declared) {
      if (isAtOrAbove(path, object)) {
        for (std::string const& name : parameters[object.str()])
          reads.erase(ParameterPath(object, name).str());
        parameters.erase(object.str());
      }
    }
    declared.erase(std::remove_if(declared.begin(), declared.end(),
                                  [&path](ObjectPath const& object) {
                                    return isAtOrAbove(path, object);
                                  }),
                   declared.end());
  }

  void setReads(ParameterPath const& parameter, ParameterValue const& value,
                std::vector<ParameterPath> const& read) {
    fuzzCheck(read.empty() || hasExpression(value), "only an expression reads parameters");
    std::string const name = parameter.str();
    reads.erase(name);
    for (ParameterPath const& each : read)
      reads[name].push_back(each.str());
    fuzzCheck(!readsLeadBack(reads, name), "the reads form no cycle");
  }
};

void checkScenario(Scenario const& scenario) {
  PlainModel model;
  for (Scenario::Object const& object : scenario.objects)
    model.declare(object);

  std::set<std::string> taken;
  std::set<std::string> pool;
  checkCallbacks(scenario.callbacks, taken, pool);
  for (Scenario::Step const& step : scenario.steps) {
    for (ObjectPath const& path : step.removeObjects) {
      fuzzCheck(!path.getLevels().empty(), "a step never removes the root");
      model.remove(path);
    }
    for (Scenario::Object const& object : step.addObjects)
      model.declare(object);
    for (std::string const& name : step.removeCallbacks)
      fuzzCheck(pool.erase(name) == 1, "a step removes only callbacks in the pool");
    checkCallbacks(step.addCallbacks, taken, pool);
    for (Scenario::Parameter const& parameter : step.set) {
      fuzzCheck(model.isDeclared(parameter.path.getObjectPath()),
                "a step sets only declared objects");
      model.parameters[parameter.path.getObjectPath().str()].insert(parameter.path.getName());
      model.setReads(parameter.path, parameter.value, parameter.reads);
    }
    for (ParameterPath const& path : step.remove) {
      fuzzCheck(model.isDeclared(path.getObjectPath()), "a step removes only from declared objects");
      fuzzCheck(model.parameters[path.getObjectPath().str()].erase(path.getName()) == 1,
                "a step removes only parameters that exist");
      model.reads.erase(path.str());
    }
  }
}

using json = nlohmann::json;

// The JSON value that the text from `offset` on starts with, read by the
// library's own parser, which may stop before the end; none when the text
// there does not start with one.
std::optional<json> valueAt(std::string const& text, std::size_t offset) {
  json value;
  nlohmann::detail::json_sax_dom_parser<json> builder(value, false);
  if (!json::sax_parse(text.begin() + static_cast<std::ptrdiff_t>(offset), text.end(), &builder,
                       json::input_format_t::json, false))
    return std::nullopt;
  return value;
}

// The JSON library's document of the value `value` of a tree.
json toJson(JsonValue value) {
  switch (value.type()) {
    case JsonValue::Type::kNull:
      return nullptr;
    case JsonValue::Type::kBoolean:
      return value.boolean();
    case JsonValue::Type::kSigned:
      return value.signedInteger();
    case JsonValue::Type::kUnsigned:
      return value.unsignedInteger();
    case JsonValue::Type::kFloat:
      return value.number();
    case JsonValue::Type::kString:
      return std::string(value.string());
    case JsonValue::Type::kArray:
      break;
    case JsonValue::Type::kObject: {
      json object = json::object();
      for (std::size_t i = 0; i < value.size(); ++i)
        object[std::string(value.member(i).name())] = toJson(value.member(i));
      return object;
    }
  }
  json array = json::array();
  for (JsonValue const element : value.elements())
    array.push_back(toJson(element));
  return array;
}

// Adds to `targets` the values within `value`, whose tokens are `tokens`,
// and the names of their members, until there are `most` of them.
void collectTargets(json const& value, std::vector<std::string>& tokens,
                    std::vector<JsonTarget>& targets, std::vector<json const*>& values,
                    std::size_t most) {
  if (targets.size() >= most)
    return;
  targets.push_back({tokens, false});
  values.push_back(&value);
  if (!value.is_structured())
    return;
  std::size_t index = 0;
  for (auto const& item : value.items()) {
    tokens.push_back(value.is_array() ? std::to_string(index++) : item.key());
    if (value.is_object() && targets.size() < most) {
      targets.push_back({tokens, true});
      values.push_back(nullptr);  // stands for the name, the last token
    }
    collectTargets(item.value(), tokens, targets, values, most);
    tokens.pop_back();
  }
}

// The parser's verdict, readJson()'s and jsonOffsets()'s agree.
void checkReading(std::string const& text) {
  JsonReading const reading = readJson(text, {64, "value", 64});
  bool parses = true;
  try {
    static_cast<void>(json::parse(text));
  } catch (json::parse_error const&) {
    parses = false;
  } catch (json::out_of_range const&) {
    parses = false;  // a number too large
  }
  // A reading that stops early, at a value too deep or a member given
  // twice, says nothing about the text after it.
  bool const readWhole =
      reading.stop == JsonReading::Stop::kNone || reading.stop == JsonReading::Stop::kNul;
  fuzzCheck(parses || !readWhole, "the reading accepts only what the parser accepts");
  fuzzCheck(!parses || reading.stop != JsonReading::Stop::kSyntax,
            "the reading refuses only what the parser refuses");
  fuzzCheck(reading.offset <= text.size(), "the reading stops within the text");
  if (reading.stop != JsonReading::Stop::kNone)
    return;
  json const document = toJson(reading.document.root());
  fuzzCheck(document == json::parse(text), "the tree holds the library's document");
  std::vector<std::string> tokens;
  std::vector<JsonTarget> targets;
  std::vector<json const*> values;
  collectTargets(document, tokens, targets, values, 64);
  std::vector<std::size_t> const offsets = jsonOffsets(text, targets);
  fuzzCheck(offsets.size() == targets.size(), "every target gets an offset");
  for (std::size_t i = 0; i < targets.size(); ++i) {
    fuzzCheck(offsets[i] < text.size(), "a value is placed within the text");
    std::optional<json> const found = valueAt(text, offsets[i]);
    json const expected = values[i] ? *values[i] : json(targets[i].tokens.back());
    fuzzCheck(found && *found == expected, "a value is placed at its text");
  }
}

// Every value and path of the scenario, written as a tape writes them and
// read back as the replayer reads them, is what it was.
void checkTapeShapes(Scenario const& scenario) {
  for (Scenario::Object const& object : scenario.objects) {
    ObjectPath const path = readPath(json::parse(jsonText(pathJson(object.path))));
    fuzzCheck(path.getLevels() == object.path.getLevels() &&
                  path.getRootText() == object.path.getRootText(),
              "a path reads back from a tape as it was");
    for (Scenario::NamedValue const& parameter : object.parameters) {
      ParameterValue const value = readValue(json::parse(jsonText(valueJson(parameter.value))));
      fuzzCheck(sameValue(value, parameter.value), "a value reads back from a tape as it was");
    }
  }
}

void checkRoundTrip(Scenario const& scenario) {
  checkTapeShapes(scenario);
  std::string const written = writeScenario(scenario);
  try {
    Scenario const reloaded = loadScenario(written, kFileName);
    fuzzCheck(reloaded == scenario, "load, write and load give the same scenario");
    fuzzCheck(reloaded.warnings.size() == scenario.warnings.size(),
              "the written scenario has as many warnings");
  } catch (ScenarioError const&) {
    fuzzCheck(false, "a written scenario loads");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  std::string const text(reinterpret_cast<char const*>(data), size);
  checkReading(text);
  try {
    Scenario const scenario = loadScenario(text, kFileName);
    checkScenario(scenario);
    checkRoundTrip(scenario);
  } catch (ScenarioError const& error) {
    checkError(error);
  } catch (std::exception const&) {
    fuzzCheck(false, "the loader threw something other than a ScenarioError");
  }
  return 0;
}
