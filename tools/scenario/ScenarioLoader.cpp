#include "tools/scenario/ScenarioLoader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "formats/HeldReader.h"
#include "formats/Kinds.h"
#include "host/ObjectPathOutput.h"
#include "inmemory/FlatHashIndex.h"
#include "model/fnv1a.h"
#include "model/hasExpression.h"
#include "tools/scenario/JsonLocation.h"
#include "tools/scenario/ScenarioError.h"
#include "tools/scenario/Suggestion.h"
#include "tools/scenario/TerminalEscape.h"

namespace {

using json = nlohmann::json;

// The parser's message without its "[json.exception...] " tag and without
// the position it may state itself, with the input it quotes ('`lastToken`')
// escaped. The rest is the parser's own text and kept as it is: escaping it
// would double the backslash in "must be escaped to \u0000".
std::string parserProblem(std::string message, std::string const& lastToken) {
  std::size_t const tagEnd = message.find("] ");
  if (tagEnd != std::string::npos)
    message.erase(0, tagEnd + 2);
  if (message.rfind("parse error", 0) == 0) {
    std::size_t const colon = message.find(": ");
    if (colon != std::string::npos)
      message.erase(0, colon + 2);
  }
  std::string const quoted = "'" + lastToken + "'";
  std::size_t const at = message.rfind(quoted);
  if (at == std::string::npos)
    return escapeForTerminal(message);
  return message.substr(0, at) + "'" + escapeForTerminal(excerpt(lastToken)) + "'" +
         message.substr(at + quoted.size());
}

// A problem of the JSON text that the parser words in its own terms, in
// plain words and at its place: a comma after the last element of an array
// or member of an object, which the parser reports at the bracket after it,
// and a comment, which JSON does not have. None for any other problem.
std::optional<std::pair<std::size_t, std::string>> plainSyntaxProblem(std::string_view text,
                                                                      std::size_t offset) {
  if (offset >= text.size())
    return std::nullopt;
  char const refused = text[offset];
  if (refused == ']' || refused == '}') {
    std::size_t before = offset;
    auto const isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (before > 0 && isSpace(text[before - 1]))
      --before;
    if (before > 0 && text[before - 1] == ',')
      return std::make_pair(before - 1,
                            std::string("a comma after the last ") +
                                (refused == ']' ? "element of an array" : "member of an object") +
                                ", which JSON does not allow; remove it");
  }
  // The lexer refuses a '/' outside a string as it reads it.
  if (refused == '/' && offset + 1 < text.size() &&
      (text[offset + 1] == '/' || text[offset + 1] == '*'))
    return std::make_pair(offset, std::string("a comment, which JSON does not allow; remove it "
                                              "(\"description\" says what a scenario is, a "
                                              "step's \"title\" what the step does)"));
  return std::nullopt;
}

// How many warnings a scenario gets with their place; see Reader::warn().
constexpr std::size_t kMaxWarnings = 20;

// A text from the scenario, in double quotes, fit to print.
std::string quote(std::string const& text) {
  return "\"" + escapeForTerminal(excerpt(text)) + "\"";
}

// Where an element of the document is: the member names and element
// indices from the document down to it, as a chain of places on the
// reader's stack, so that reading builds no JSON pointer; the tokens are
// made only for a message. A Place refers to its parent and to the name it
// was given, which must outlive it.
class Place {
 public:
  Place() = default;  // the document

  Place operator/(std::string_view name) const { return Place(this, name, 0); }
  Place operator/(std::size_t index) const { return Place(this, {}, index + 1); }

  bool isDocument() const { return parent_ == nullptr; }

  // The reference tokens, outermost first.
  std::vector<std::string> tokens() const {
    std::vector<std::string> tokens;
    for (Place const* at = this; !at->isDocument(); at = at->parent_)
      tokens.push_back(at->index_ == 0 ? std::string(at->name_) : std::to_string(at->index_ - 1));
    return {tokens.rbegin(), tokens.rend()};
  }

 private:
  Place(Place const* parent, std::string_view name, std::size_t index)
      : parent_(parent), name_(name), index_(index) {}

  Place const* parent_ = nullptr;
  std::string_view name_;
  std::size_t index_ = 0;  // one more than an element's index; 0 for a member
};

// The JSON pointer of `tokens`, each token excerpted.
std::string pointerText(std::vector<std::string> const& tokens) {
  json::json_pointer pointer;
  for (std::string const& token : tokens)
    pointer /= excerpt(token);
  return pointer.to_string();
}

// The place of the element of `text` whose tokens are `tokens`, at
// `offset`: its line and column, then its JSON pointer.
std::string place(std::string_view text, std::size_t offset,
                  std::vector<std::string> const& tokens) {
  std::string const line = lineAndColumn(text, offset);
  return tokens.empty() ? line : line + ": " + pointerText(tokens);
}

// Reads a scenario into a Scenario, checking every element before it is
// used, and keeps what the steps may refer to. The elements of "objects",
// "callbacks" and "steps" come one by one as the text is read, each once
// those it may refer to are read (see takes()), so that the document never
// holds them all; the rest of the document comes to finish(). The first
// problem found in the elements waits for the end of the text, so that a
// problem of the JSON text anywhere, then one of the document's own
// members, comes first, as it would in a document read whole.
class Reader : public JsonElementSink {
 public:
  Reader(std::string const& text, std::string const& fileName, ScenarioLimits const& limits)
      : text_(text), fileName_(fileName), limits_(limits) {}

  // Callbacks wait for the objects, steps for both. The elements of any
  // other array are dropped: past a problem, they are only read for the
  // JSON checks, and in a member other than the three, an array is a
  // problem of the document, whatever it holds.
  bool takes(std::string_view name) override {
    bool const waits = (name == "callbacks" && taken_.count("objects") == 0) ||
                       (name == "steps" && (taken_.count("objects") == 0 ||
                                            taken_.count("callbacks") == 0));
    if (!failure_ && waits)
      return false;
    taken_.emplace(name);
    return true;
  }

  void element(std::string_view name, std::size_t index, JsonValue value) override {
    if (failure_ || (name != "objects" && name != "callbacks" && name != "steps"))
      return;
    Place const root;
    Place const section = root / name;
    try {
      readElement(name, value, section / index);
    } catch (ScenarioError const& error) {
      failure_ = error;
    }
  }

  // Reads what the document holds besides the elements taken. Throws the
  // first problem found.
  Scenario finish(JsonValue document) {
    Place const root;
    checkMembers(document, root, "a scenario", {"description", "objects", "callbacks", "steps"});
    if (std::optional<JsonValue> const description = document.find("description"))
      scenario_.description = text(*description, root / "description");
    if (failure_)
      throw *failure_;
    for (char const* name : {"objects", "callbacks", "steps"}) {
      forEach(document, root, name,
              [&](JsonValue item, Place const& at) { readElement(name, item, at); });
    }
    scenario_.warnings = placedWarnings();
    return std::move(scenario_);
  }

 private:
  // Reads the element at `at` of the document's member `name`.
  void readElement(std::string_view name, JsonValue item, Place const& at) {
    if (name == "objects") {
      scenario_.objects.push_back(object(item, at));
    } else if (name == "callbacks") {
      scenario_.callbacks.push_back(newCallback(item, at));
    } else {
      if (scenario_.steps.size() == limits_.steps)
        fail(at, "the scenario has more than the limit of " + std::to_string(limits_.steps) +
                     " steps (--max-steps)");
      scenario_.steps.push_back(step(item, at));
    }
  }

  // Fails at the value at `at`, or at the member's name there when
  // `atName`.
  [[noreturn]] void fail(Place const& at, std::string const& problem, bool atName = false) const {
    std::vector<std::string> tokens = at.tokens();
    std::size_t const offset = jsonOffsets(text_, {{tokens, atName}}).front();
    throw ScenarioError(fileName_, place(text_, offset, tokens), problem);
  }

  // A warning found; see placedWarnings().
  void warn(Place const& at, std::string const& problem) {
    warnings_.push_back({{at.tokens()}, problem, {}});
  }

  // What makes a warning about what a callback watches or concerns void:
  // something that the model holds at the step the callback entered the
  // pool (`since`, 0 before the first step) or at a later step. Either the
  // types of an object's levels from the root (`typePath`), or a declared
  // object's type (`type`).
  struct Unless {
    std::uint64_t typePath = 0;
    std::string type;
    std::size_t since = 0;
  };

  // The warning unless `unless` comes to hold by the end of the scenario.
  void warnUnless(Place const& at, std::string const& problem, Unless unless) {
    warnings_.push_back({{at.tokens()}, problem, std::move(unless)});
  }

  // Whether what `unless` names is in the model at its step or later.
  bool voids(Unless const& unless) const {
    std::size_t const last = unless.type.empty() ? lastStepWith(unless.typePath)
                                                 : lastStepWith(unless.type);
    return last != kNoObject && last >= unless.since;
  }

  // Only the first kMaxWarnings warnings that hold are given whole, placed
  // together by one pass over the text once the scenario is read; the rest
  // are counted in one last warning.
  std::vector<std::string> placedWarnings() const {
    std::vector<Warning const*> shown;
    std::size_t unshown = 0;
    for (Warning const& warning : warnings_) {
      if (warning.unless && voids(*warning.unless))
        continue;
      if (shown.size() < kMaxWarnings)
        shown.push_back(&warning);
      else
        ++unshown;
    }
    std::vector<JsonTarget> targets;
    targets.reserve(shown.size());
    for (Warning const* warning : shown)
      targets.push_back(warning->target);
    std::vector<std::size_t> const offsets = jsonOffsets(text_, targets);
    std::string const file = escapeForTerminal(fileName_);
    std::vector<std::string> result;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      result.push_back(file + ": " +
                       escapeForTerminal(place(text_, offsets[i], shown[i]->target.tokens)) +
                       ": warning: " + shown[i]->problem);
    }
    if (unshown > 0)
      result.push_back(file + ": warning: " + std::to_string(unshown) +
                       " more warnings not shown");
    return result;
  }

  // `hash` continued over one more level whose type text is `type`.
  static std::uint64_t typeLevelHash(std::uint64_t hash, std::string const& type) {
    return fnv1a::appendPiece(hash, type);
  }

  // Records the types of `path` for the checks of patterns and types: the
  // type of the object itself, and the types of the levels from the root to
  // each of its ancestors and to itself, since a pattern reaches an object
  // through its ancestors' types. The level lists are kept as hashes, so the
  // record grows with the number of levels, not with their square; a
  // collision could only hide a warning. Each is marked kPresent, in the
  // model now; forgetRemoved() marks those that leave it.
  void recordTypes(ObjectPath const& path) {
    objectTypes_[path.type()] = kPresent;
    std::uint64_t hash = fnv1a::kOffsetBasis;
    for (ObjectPath::Level const& level : path.getLevels()) {
      hash = typeLevelHash(hash, level.first);
      bool known = false;
      typePaths_.visit(hash, [&](std::size_t& last) {
        known = true;
        if (last != kPresent)
          presentTypePaths_.push_back(hash);
        last = kPresent;
      });
      if (!known) {
        typePaths_.insert(hash, kPresent);
        presentTypePaths_.push_back(hash);
      }
    }
  }

  // The last step at which the model held an object whose levels have the
  // types that hash to `typePath`: kPresent when it holds one now, 0 before
  // the first step; kNoObject when it never did.
  std::size_t lastStepWith(std::uint64_t typePath) const {
    return typePaths_.find(typePath, [](std::size_t) { return true; });
  }

  // The same for a declared object of type `type`.
  std::size_t lastStepWith(std::string const& type) const {
    auto const found = objectTypes_.find(type);
    return found == objectTypes_.end() ? kNoObject : found->second;
  }

  // The path of the declared object `number`: one of scenario_.objects,
  // or, past them, one that a step added.
  ObjectPath const& declaredPath(std::size_t number) const {
    std::size_t const initial = scenario_.objects.size();
    return number < initial ? scenario_.objects[number].path : addedPaths_[number - initial];
  }

  // Takes the declared objects at `removed` (their objectHash() values,
  // sorted), removed by the step `step`, and every object below them out
  // of the model, and marks the types that leave it as last present at the
  // step before. The model's record is made again from the declared objects
  // left, so a step that removes objects takes time in proportion to them.
  void forgetRemoved(std::vector<std::uint64_t> const& removed, std::size_t step) {
    std::size_t const declaredCount = scenario_.objects.size() + addedPaths_.size();
    gone_.resize(declaredCount, false);
    for (std::size_t number = 0; number < declaredCount; ++number) {
      if (gone_[number])
        continue;
      objectHash(declaredPath(number));
      for (std::uint64_t const hash : levelHashes_)
        gone_[number] = gone_[number] || std::binary_search(removed.begin(), removed.end(), hash);
      if (gone_[number]) {
        if (!readsOf_.empty()) {
          for (std::string const& name : parameterNames(number))
            readsOf_.erase(ParameterPath(declaredPath(number), name).str());
        }
        parameterNames_.erase(number);
      }
    }
    for (std::uint64_t const hash : presentTypePaths_)
      typePaths_.visit(hash, [&](std::size_t& last) { last = step - 1; });
    presentTypePaths_.clear();
    for (auto& type : objectTypes_) {
      if (type.second == kPresent)
        type.second = step - 1;
    }
    modelObjects_ = Hashes();
    modelObjectCount_ = 0;
    Place const root;
    for (std::size_t number = 0; number < declaredCount; ++number) {
      if (!gone_[number]) {
        declare(declaredPath(number), number, root);
        recordTypes(declaredPath(number));
      }
    }
  }

  // Declares the object at `path`, at `at`, as the declared object `index`
  // (see declaredPath()), and counts the objects it adds to the model: itself
  // and those above it that no path before added. Fails when it is declared
  // already or the model would hold more than the limit.
  void declare(ObjectPath const& path, std::size_t index, Place const& at) {
    std::uint64_t const hash = objectHash(path);
    bool known = false;
    bool twice = false;
    std::size_t* above = nullptr;
    modelObjects_.visit(hash, [&](std::size_t& number) {
      known = true;
      if (number == kAbove)
        above = &number;
      else
        twice = twice || declaredPath(number) == path;
    });
    if (twice)
      fail(at, "the object " + quote(objectText(path)) +
                   (steps_ == 0 ? " is declared twice" : " is in the model already"));
    if (above)
      *above = index;
    else
      modelObjects_.insert(hash, index);
    // The root, which has no levels, is no object of the model.
    if (!known && !levelHashes_.empty())
      countObject(at);
    for (std::size_t i = 0; i + 1 < levelHashes_.size(); ++i) {
      if (!modelObjects_.contains(levelHashes_[i])) {
        modelObjects_.insert(levelHashes_[i], kAbove);
        countObject(at);
      }
    }
  }

  void countObject(Place const& at) {
    if (++modelObjectCount_ > limits_.objects)
      fail(at, "the model would hold more than the limit of " + std::to_string(limits_.objects) +
                   " objects (--max-objects)");
  }

  // `hash` continued over one more level of an object's path.
  static std::uint64_t objectLevelHash(std::uint64_t hash, ObjectPath::Level const& level) {
    return typeLevelHash(typeLevelHash(hash, level.first), level.second);
  }

  // The hash of the object at `path`, built level by level; leaves those of
  // the objects from the one below the root down to it in levelHashes_.
  std::uint64_t objectHash(ObjectPath const& path) {
    levelHashes_.clear();
    std::uint64_t hash = fnv1a::kOffsetBasis;
    for (ObjectPath::Level const& level : path.getLevels()) {
      hash = objectLevelHash(hash, level);
      levelHashes_.push_back(hash);
    }
    return hash;
  }

  // The path `text` of the element at `at`, checked against the limit of
  // levels.
  ObjectPath limitedPath(std::string_view text, Place const& at) {
    // The path is parsed from a text kept from one path to the next, so
    // that the text costs no allocation of its own.
    pathText_.assign(text);
    ObjectPath path(pathText_);
    if (path.getLevels().size() > limits_.pathLevels)
      fail(at, "the path has " + std::to_string(path.getLevels().size()) +
                   " levels, more than the limit of " + std::to_string(limits_.pathLevels) +
                   " (--max-path-levels)");
    return path;
  }

  // What a warning about `pattern` adds when the pattern reads like a path
  // of declared objects (`/Plant:p1/Pump:main`, whose types are the texts
  // before the ':'): the pattern that matches those types
  // (`/*:Plant/*:Pump`). Empty otherwise.
  std::string pathSuggestion(ObjectPath const& pattern) const {
    std::uint64_t hash = fnv1a::kOffsetBasis;
    std::string suggested;
    for (ObjectPath::Level const& level : pattern.getLevels()) {
      hash = typeLevelHash(hash, level.first);
      suggested += "/*:" + level.first;
    }
    if (lastStepWith(hash) != kPresent)
      return std::string();
    return "; it reads as a path of declared objects, whose types the pattern " +
           quote(suggested) + " matches";
  }

  // Warns about `pattern`, written `text` at `at`, when it cannot match an
  // object of the scenario. A pattern matches, level by level from the root,
  // the objects whose type at that level is the text after the level's ':'.
  void checkPattern(ObjectPath const& pattern, std::string const& text, Place const& at) {
    if (pattern.getLevels().empty()) {
      warn(at, "the pattern " + quote(text) + " has no levels and watches nothing");
      return;
    }
    std::uint64_t hash = fnv1a::kOffsetBasis;
    std::size_t depth = 0;
    for (ObjectPath::Level const& level : pattern.getLevels()) {
      ++depth;
      if (level.second.empty()) {
        warn(at, "the pattern " + quote(text) + " watches nothing: its level " +
                     std::to_string(depth) +
                     " names no type (a pattern level is NAME:TYPE, such as \"*:Pump\")" +
                     pathSuggestion(pattern));
        return;
      }
      hash = typeLevelHash(hash, level.second);
    }
    if (lastStepWith(hash) != kPresent)
      warnUnless(at,
                 "the pattern " + quote(text) + " matches no object of the scenario" +
                     pathSuggestion(pattern),
                 Unless{hash, {}, steps_});
  }

  [[noreturn]] void wrongType(JsonValue value, Place const& at, std::string const& expected) {
    fail(at, wrongTypeProblem(expected, value.typeName()));
  }

  // Checks that `value` is an object whose members are all in `allowed`.
  // An unknown member is placed at its name, with the allowed member it
  // most likely misspells, or else with those that `element` (such as "a
  // step") takes.
  void checkMembers(JsonValue value, Place const& at, char const* element,
                    std::initializer_list<std::string_view> allowed) {
    if (!value.isObject())
      wrongType(value, at, "an object");
    for (std::size_t i = 0; i < value.size(); ++i) {
      std::string_view const name = value.member(i).name();
      if (std::find(allowed.begin(), allowed.end(), name) != allowed.end())
        continue;
      std::vector<std::string_view> const names(allowed);
      std::string hint = didYouMean(name, names);
      if (hint.empty())
        hint = std::string("; ") + element + " takes " + quotedList(names);
      fail(at / name, "unknown member " + quote(std::string(name)) + hint, true);
    }
  }

  JsonValue required(JsonValue object, Place const& at, std::string_view name) {
    std::optional<JsonValue> const found = object.find(name);
    if (!found)
      fail(at, "missing member \"" + std::string(name) + "\"");
    return *found;
  }

  // The text of a string `value`, a view valid while the value is.
  std::string_view textView(JsonValue value, Place const& at) {
    if (!value.isString())
      wrongType(value, at, "a string");
    return value.string();
  }

  std::string text(JsonValue value, Place const& at) {
    return std::string(textView(value, at));
  }

  JsonValue array(JsonValue value, Place const& at) {
    if (!value.isArray())
      wrongType(value, at, "an array");
    return value;
  }

  // Calls read(element, place) for each element of the optional array
  // member `name` of `object`.
  template <class Read>
  void forEach(JsonValue object, Place const& at, char const* name, Read read) {
    std::optional<JsonValue> const found = object.find(name);
    if (!found)
      return;
    Place const arrayAt = at / name;
    std::size_t i = 0;
    for (JsonValue const item : array(*found, arrayAt).elements())
      read(item, arrayAt / i++);
  }

  std::vector<std::string> texts(JsonValue value, Place const& at) {
    JsonValue const items = array(value, at);
    std::vector<std::string> result;
    result.reserve(items.size());
    for (JsonValue const item : items.elements())
      result.push_back(text(item, at / result.size()));
    return result;
  }

  Scenario::Object object(JsonValue value, Place const& at) {
    checkMembers(value, at, "an object", {"path", "parameters"});
    Place const pathAt = at / "path";
    std::string_view const pathText = textView(required(value, at, "path"), pathAt);
    Scenario::Object result{limitedPath(pathText, pathAt), {}};
    checkPath(result.path, pathText, pathAt);
    declare(result.path, scenario_.objects.size() + addedPaths_.size(), pathAt);
    recordTypes(result.path);
    if (std::optional<JsonValue> const parameters = value.find("parameters")) {
      Place const parametersAt = at / "parameters";
      if (!parameters->isObject())
        wrongType(*parameters, parametersAt, "an object");
      result.parameters.reserve(parameters->size());
      for (std::size_t i = 0; i < parameters->size(); ++i) {
        JsonValue const item = parameters->member(i);
        Place const itemAt = parametersAt / item.name();
        checkMembers(item, itemAt, "a parameter", {"kind", "value", "reads"});
        ParameterValue parameter = parameterValue(item, itemAt);
        std::vector<ParameterPath> read = reads(item, itemAt, result.path, item.name(), parameter);
        result.parameters.push_back(
            {std::string(item.name()), std::move(parameter), std::move(read)});
      }
    }
    return result;
  }

  // What the message about the undeclared object `path` adds: that a step
  // removed it, or the declared object it most likely misspells, or else
  // that the model has it only above declared objects.
  std::string undeclaredHint(ObjectPath const& path) {
    std::vector<std::string> texts;
    std::size_t const declaredCount = scenario_.objects.size() + addedPaths_.size();
    texts.reserve(declaredCount);
    bool removed = false;
    for (std::size_t number = 0; number < declaredCount; ++number) {
      if (number < gone_.size() && gone_[number])
        removed = removed || declaredPath(number) == path;
      else
        texts.push_back(objectText(declaredPath(number)));
    }
    if (removed)
      return "; it was removed from the model";
    std::string hint =
        didYouMean(objectText(path), std::vector<std::string_view>(texts.begin(), texts.end()));
    if (!hint.empty())
      return hint;
    bool above = false;
    modelObjects_.visit(objectHash(path),
                        [&](std::size_t number) { above = above || number == kAbove; });
    return above ? "; the model holds it above a declared object, but a step names only declared "
                   "objects (declare it in \"objects\")"
                 : std::string();
  }

  // Warns when the object path `path`, at `at`, reads as a pattern: a
  // level's first text, the object's type there, is the "*" that a
  // pattern writes for any name.
  void checkPath(ObjectPath const& path, std::string_view text, Place const& at) {
    std::size_t depth = 0;
    for (ObjectPath::Level const& level : path.getLevels()) {
      ++depth;
      if (level.first == "*") {
        warn(at, "the path " + quote(std::string(text)) + " reads as a pattern: its level " +
                     std::to_string(depth) +
                     " has the type \"*\" (an object path level is TYPE:NAME, such as "
                     "\"Pump:main\"; a pattern is written in a callback's \"patterns\")");
        return;
      }
    }
  }

  // The index in scenario_.objects of the object declared at `path`;
  // kNoObject when there is none.
  std::size_t declared(ObjectPath const& path) {
    return modelObjects_.find(objectHash(path), [&](std::size_t number) {
      return number != kAbove && declaredPath(number) == path;
    });
  }

  // The names of the parameters that the declared object `index` has so far
  // in the steps read: made from those it is declared with when a step
  // first touches it, so that only the objects the steps touch have a set
  // (an object a step adds gets its set then).
  std::unordered_set<std::string>& parameterNames(std::size_t index) {
    auto const found = parameterNames_.try_emplace(index);
    if (found.second && index < scenario_.objects.size()) {
      for (Scenario::NamedValue const& parameter : scenario_.objects[index].parameters)
        found.first->second.insert(parameter.name);
    }
    return found.first->second;
  }

  Scenario::Callback newCallback(JsonValue value, Place const& at) {
    if (++callbackCount_ > limits_.callbacks)
      fail(at, "the scenario has more than the limit of " + std::to_string(limits_.callbacks) +
                   " callbacks (--max-callbacks)");
    checkMembers(value, at, "a callback", {"name", "patterns", "types"});
    Scenario::Callback callback;
    callback.name = text(required(value, at, "name"), at / "name");
    if (callback.name.empty())
      fail(at / "name", "a callback name must not be empty");
    if (!takenNames_.insert(callback.name).second)
      fail(at / "name", "the callback name " + quote(callback.name) + " is taken");
    std::vector<std::string> const patterns =
        texts(required(value, at, "patterns"), at / "patterns");
    for (std::size_t i = 0; i < patterns.size(); ++i) {
      Place const patternsAt = at / "patterns";
      Place const patternAt = patternsAt / i;
      callback.patterns.push_back(limitedPath(patterns[i], patternAt));
      checkPattern(callback.patterns.back(), patterns[i], patternAt);
    }
    callback.types = texts(required(value, at, "types"), at / "types");
    for (std::size_t i = 0; i < callback.types.size(); ++i) {
      if (lastStepWith(callback.types[i]) != kPresent) {
        // Only a warning that may be shown gets the type meant, which takes
        // time with the number of types.
        std::string hint;
        if (warnings_.size() < kMaxWarnings) {
          std::vector<std::string_view> types;
          for (auto const& type : objectTypes_)
            types.push_back(type.first);
          hint = didYouMean(callback.types[i], types);
        }
        warnUnless(at / "types" / i,
                   "no declared object has the type " + quote(callback.types[i]) + hint,
                   Unless{0, callback.types[i], steps_});
      }
    }
    activeCallbacks_.insert(callback.name);
    return callback;
  }

  Scenario::Step step(JsonValue value, Place const& at) {
    checkMembers(value, at, "a step",
                 {"title", "removeObjects", "addObjects", "removeCallbacks", "addCallbacks", "set",
                  "remove"});
    Scenario::Step step;
    ++steps_;
    if (std::optional<JsonValue> const title = value.find("title"))
      step.title = text(*title, at / "title");
    std::vector<std::uint64_t> removed;
    std::unordered_set<std::uint64_t> removedSoFar;
    forEach(value, at, "removeObjects", [&](JsonValue item, Place const& itemAt) {
      ObjectPath path = limitedPath(textView(item, itemAt), itemAt);
      if (path.getLevels().empty())
        fail(itemAt, "the root cannot be removed");
      std::uint64_t const hash = objectHash(path);
      bool const goneBefore = std::any_of(levelHashes_.begin(), levelHashes_.end(),
                                          [&](std::uint64_t level) { return removedSoFar.count(level) != 0; });
      if (goneBefore || !modelObjects_.contains(hash))
        fail(itemAt, "the object " + quote(objectText(path)) + " is not in the model at this step");
      removedSoFar.insert(hash);
      removed.push_back(hash);
      step.removeObjects.push_back(std::move(path));
    });
    if (!removed.empty()) {
      std::sort(removed.begin(), removed.end());
      forgetRemoved(removed, steps_);
    }
    forEach(value, at, "addObjects", [&](JsonValue item, Place const& itemAt) {
      Scenario::Object added = object(item, itemAt);
      std::unordered_set<std::string>& names =
          parameterNames_[scenario_.objects.size() + addedPaths_.size()];
      for (Scenario::NamedValue const& parameter : added.parameters)
        names.insert(parameter.name);
      addedPaths_.push_back(added.path);
      step.addObjects.push_back(std::move(added));
    });
    forEach(value, at, "removeCallbacks", [&](JsonValue item, Place const& itemAt) {
      std::string name = text(item, itemAt);
      if (activeCallbacks_.erase(name) == 0) {
        // The names taken so far are those of the pool at the start and
        // of the callbacks that earlier steps added.
        std::vector<std::string_view> const pool(activeCallbacks_.begin(), activeCallbacks_.end());
        fail(itemAt, "there is no callback " + quote(name) + " in the pool at this step" +
                         (takenNames_.count(name) > 0 ? std::string("; it was removed already")
                                                      : didYouMean(name, pool)));
      }
      step.removeCallbacks.push_back(std::move(name));
    });
    forEach(value, at, "addCallbacks", [&](JsonValue item, Place const& itemAt) {
      step.addCallbacks.push_back(newCallback(item, itemAt));
    });
    // The entry of "set" that first set each parameter in this step.
    std::map<std::pair<std::size_t, std::string>, std::size_t> setBy;
    forEach(value, at, "set", [&](JsonValue item, Place const& itemAt) {
      checkMembers(item, itemAt, "an entry of \"set\"",
                   {"object", "parameter", "kind", "value", "reads"});
      std::size_t object = 0;
      ParameterPath path = parameterPath(item, itemAt, object);
      parameterNames(object).insert(path.getName());
      removedParameters_.erase({object, path.getName()});
      auto const first = setBy.try_emplace({object, path.getName()}, step.set.size());
      if (!first.second) {
        warn(itemAt,
             "the parameter " + quote(path.getName()) + " of the object " +
                 quote(objectText(path.getObjectPath())) + " is set twice in this step, first by " +
                 escapeForTerminal(pointerText((at / "set" / first.first->second).tokens())) +
                 "; the step keeps the last value");
      }
      ParameterValue parameter = parameterValue(item, itemAt);
      std::vector<ParameterPath> read =
          reads(item, itemAt, path.getObjectPath(), path.getName(), parameter);
      step.set.push_back({std::move(path), std::move(parameter), std::move(read)});
    });
    forEach(value, at, "remove", [&](JsonValue item, Place const& itemAt) {
      checkMembers(item, itemAt, "an entry of \"remove\"", {"object", "parameter"});
      std::size_t object = 0;
      ParameterPath path = parameterPath(item, itemAt, object);
      std::unordered_set<std::string>& names = parameterNames(object);
      if (names.erase(path.getName()) == 0) {
        std::string const hint = removedParameters_.count({object, path.getName()}) > 0
                                     ? std::string("; it was removed already")
                                     : didYouMean(path.getName(), std::vector<std::string_view>(
                                                                      names.begin(), names.end()));
        fail(itemAt / "parameter", "the object " + quote(objectText(path.getObjectPath())) +
                                       " has no parameter " + quote(path.getName()) +
                                       " at this step" + hint);
      }
      removedParameters_.insert({object, path.getName()});
      readsOf_.erase(path.str());
      step.remove.push_back(std::move(path));
    });
    return step;
  }

  // The parameters that the member "reads" of `entry`, the parameter `name`
  // of `object` at `at` whose value is `value`, names; none without it.
  // They become what it reads, in place of what it read before. Fails where
  // a read closes a cycle of reads, naming the cycle. A scenario whose
  // expressions read nothing costs no allocation here.
  std::vector<ParameterPath> reads(JsonValue entry, Place const& at, ObjectPath const& object,
                                   std::string_view name, ParameterValue const& value) {
    std::vector<ParameterPath> result;
    bool const given = entry.find("reads").has_value();
    if (!given && readsOf_.empty())
      return result;
    std::string const selfName = ParameterPath::str(object, std::string(name));
    readsOf_.erase(selfName);
    if (!given)
      return result;
    if (!hasExpression(value))
      fail(at / "reads", "only a value that holds an expression reads parameters");
    std::vector<std::string> names;
    forEach(entry, at, "reads", [&](JsonValue item, Place const& itemAt) {
      checkMembers(item, itemAt, "a read", {"object", "parameter"});
      Place const objectAt = itemAt / "object";
      ParameterPath read(
          limitedPath(textView(required(item, itemAt, "object"), objectAt), objectAt),
          text(required(item, itemAt, "parameter"), itemAt / "parameter"));
      // Reads lead back to this parameter only through one that reads it:
      // none but itself when nothing has read it yet, so a chain of reads
      // declared in order costs no walk.
      std::string readName = read.str();
      std::vector<std::string> const cycle =
          readName == selfName || everRead_.count(selfName) != 0 ? readChain(readName, selfName)
                                                                 : std::vector<std::string>();
      if (!cycle.empty()) {
        std::string named = quote(selfName);
        for (std::size_t i = 0; i < cycle.size(); ++i)
          named += (i == 0 ? " reads " : ", which reads ") + quote(cycle[i]);
        fail(itemAt, "the reads make a cycle: " + named);
      }
      everRead_.insert(readName);
      names.push_back(std::move(readName));
      result.push_back(std::move(read));
    });
    if (!names.empty())
      readsOf_.emplace(selfName, std::move(names));
    return result;
  }

  // The parameters from `from` to `to` along what each reads, both
  // included; empty when `to` cannot be reached.
  std::vector<std::string> readChain(std::string const& from, std::string const& to) const {
    std::unordered_map<std::string, std::string const*> cameFrom{{from, nullptr}};
    std::vector<std::string const*> toVisit{&cameFrom.begin()->first};
    while (!toVisit.empty()) {
      std::string const* const name = toVisit.back();
      toVisit.pop_back();
      if (*name == to) {
        std::vector<std::string> chain;
        for (std::string const* at = name; at; at = cameFrom.at(*at))
          chain.push_back(*at);
        return {chain.rbegin(), chain.rend()};
      }
      auto const found = readsOf_.find(*name);
      if (found == readsOf_.end())
        continue;
      for (std::string const& read : found->second) {
        auto const [entry, added] = cameFrom.try_emplace(read, name);
        if (added)
          toVisit.push_back(&entry->first);
      }
    }
    return {};
  }

  // The parameter that the "object" and "parameter" members of `value` name;
  // the object must be declared, and `index` is set to its index in
  // scenario_.objects.
  ParameterPath parameterPath(JsonValue value, Place const& at, std::size_t& index) {
    ObjectPath object =
        limitedPath(textView(required(value, at, "object"), at / "object"), at / "object");
    index = declared(object);
    if (index == kNoObject)
      fail(at / "object",
           "the object " + quote(objectText(object)) + " is not declared" + undeclaredHint(object));
    return ParameterPath(object, text(required(value, at, "parameter"), at / "parameter"));
  }

  // The value that the "kind" and "value" members of `entry` describe.
  ParameterValue parameterValue(JsonValue entry, Place const& at) {
    Place const kindAt = at / "kind";
    std::string_view const kind = textView(required(entry, at, "kind"), kindAt);
    JsonValue const value = required(entry, at, "value");
    std::optional<std::size_t> const which = kindIndex(kind);
    if (!which) {
      std::vector<std::string_view> kinds;
      for (std::size_t i = 0; i < kKindCount; ++i)
        kinds.push_back(kindName(i));
      std::string hint = didYouMean(kind, kinds);
      if (hint.empty())
        hint = "; the kinds are " + kindNamesText();
      fail(kindAt, "unknown parameter kind " + quote(std::string(kind)) + hint);
    }
    Place const valueAt = at / "value";
    return readHeldValue(*which, ValueIn{*this, value, valueAt});
  }

  // One value of the document with its place, as readHeldValue() reads it.
  struct ValueIn {
    Reader& reader;
    JsonValue value;
    Place const& at;

    bool isNull() const { return value.isNull(); }
    bool isNumber() const { return value.isNumber(); }
    bool isBoolean() const { return value.isBoolean(); }
    bool isString() const { return value.isString(); }
    bool isObject() const { return value.isObject(); }
    bool isArray() const { return value.isArray(); }
    double number() const { return value.number(); }
    bool boolean() const { return value.boolean(); }
    std::string_view string() const { return value.string(); }
    std::size_t size() const { return value.size(); }
    std::optional<std::uint64_t> unsignedInteger() const {
      if (value.type() != JsonValue::Type::kUnsigned)
        return std::nullopt;
      return value.unsignedInteger();
    }
    std::optional<std::int64_t> signedInteger() const {
      if (value.type() != JsonValue::Type::kSigned)
        return std::nullopt;
      return value.signedInteger();
    }
    template <class F>
    void forEachElement(F f) const {
      std::size_t index = 0;
      for (JsonValue const item : value.elements()) {
        Place const itemAt = at / index++;
        f(ValueIn{reader, item, itemAt});
      }
    }
    template <class F>
    auto withMember(std::size_t index, F f) const {
      JsonValue const item = value.member(index);
      Place const itemAt = at / item.name();
      return f(item.name(), ValueIn{reader, item, itemAt});
    }
    std::string quote(std::string_view text) const { return ::quote(std::string(text)); }
    [[noreturn]] void fail(std::string const& problem) const { reader.fail(at, problem); }
    [[noreturn]] void wrongType(std::string const& expected) const {
      reader.wrongType(value, at, expected);
    }
  };

  std::string const& text_;
  std::string fileName_;
  std::string pathText_;  // see limitedPath()
  ScenarioLimits const& limits_;
  Scenario scenario_;
  std::set<std::string> taken_;             // the members whose elements came one by one
  std::optional<ScenarioError> failure_;    // the first problem of an element
  // See parameterNames(), by index in scenario_.objects.
  std::unordered_map<std::size_t, std::unordered_set<std::string>> parameterNames_;
  // The parameters that a step removed and no later step set again, by
  // object index and name.
  std::set<std::pair<std::size_t, std::string>> removedParameters_;
  std::set<std::string> takenNames_;
  // What each parameter's expression reads, by ParameterPath::str(), as
  // the steps read so far left it; only those that read something.
  std::unordered_map<std::string, std::vector<std::string>> readsOf_;
  // Every parameter that some expression read or reads, by its text.
  std::unordered_set<std::string> everRead_;
  std::set<std::string> activeCallbacks_;
  // The types of declared objects, each with lastStepWith()'s step.
  std::unordered_map<std::string, std::size_t> objectTypes_;
  // Hashes, each with a number: an index in scenario_.objects, or a mark.
  static constexpr std::size_t kNoObject = SIZE_MAX;  // no entry has it
  using Hashes = FlatHashIndex<std::size_t, kNoObject>;
  Hashes typePaths_;  // see recordTypes(); each with lastStepWith()'s step
  static constexpr std::size_t kPresent = kNoObject - 1;
  std::vector<std::uint64_t> presentTypePaths_;  // those of typePaths_ at kPresent
  std::vector<ObjectPath> addedPaths_;  // of the objects the steps added, in order
  std::vector<bool> gone_;  // by declared object: removed by a step
  std::size_t steps_ = 0;   // read so far, the one being read among them
  // The model's objects so far by objectHash(), the root among them when it
  // is declared: each declared one numbered with its index in
  // scenario_.objects, each only above declared ones kAbove. Kept as hashes,
  // so the record grows with the number of levels; a collision could only
  // let a few objects more in.
  Hashes modelObjects_;
  static constexpr std::size_t kAbove = kPresent;
  std::size_t modelObjectCount_ = 0;  // the root not among them
  std::vector<std::uint64_t> levelHashes_;  // see objectHash()
  std::size_t callbackCount_ = 0;  // in the pool before the first step and added by steps
  struct Warning {
    JsonTarget target;
    std::string problem;
    std::optional<Unless> unless;  // what voids it, if anything can
  };
  std::vector<Warning> warnings_;  // in the order found
};

}  // namespace

Scenario loadScenario(std::string const& text, std::string const& fileName,
                      ScenarioLimits const& limits) {
  // A list's or triplet's elements are those of the array that is the
  // value of a member "value", the only member an array of values is given
  // to; they are counted as they are read, before they are built.
  Reader reader(text, fileName, limits);
  JsonReading reading = readJson(text, {limits.depth, "value", limits.listElements}, &reader);
  switch (reading.stop) {
    case JsonReading::Stop::kNone:
      break;
    case JsonReading::Stop::kSyntax:
      if (auto const plain = plainSyntaxProblem(text, reading.offset))
        throw ScenarioError(fileName, lineAndColumn(text, plain->first), plain->second);
      throw ScenarioError(fileName, lineAndColumn(text, reading.offset),
                          parserProblem(reading.problem, reading.lastToken));
    case JsonReading::Stop::kTooDeep:
      throw ScenarioError(fileName, lineAndColumn(text, reading.offset),
                          "the JSON nesting is deeper than the limit of " +
                              std::to_string(limits.depth) + " (--max-depth)");
    case JsonReading::Stop::kDuplicate:
      // The parser would keep the last of two members of one name; a
      // scenario means one of them only, and which one cannot be told.
      throw ScenarioError(fileName, place(text, reading.offset, reading.tokens),
                          "the member " + quote(reading.tokens.back()) +
                              " is given twice (first at " +
                              lineAndColumn(text, reading.firstOffset) + ")");
    case JsonReading::Stop::kTooManyElements:
      throw ScenarioError(fileName, place(text, reading.offset, reading.tokens),
                          "the scenario has more than the limit of " +
                              std::to_string(limits.listElements) +
                              " list elements (--max-list-elements)");
    case JsonReading::Stop::kNul:
      throw ScenarioError(fileName, lineAndColumn(text, reading.offset),
                          "unexpected NUL byte (in a string, write it as \\u0000)");
  }
  return reader.finish(reading.document.root());
}

std::string scenarioFileName(std::string const& path) {
  return path == kStandardInput ? kStandardInputName : path;
}

Scenario loadScenarioFile(std::string const& path, ScenarioLimits const& limits) {
  bool const standardInput = path == kStandardInput;
  std::string const name = scenarioFileName(path);
  // Standard input is read through a copy of its descriptor, so that closing
  // the file leaves it open.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      standardInput ? ::fdopen(::dup(STDIN_FILENO), "rb") : std::fopen(path.c_str(), "rb"),
      &std::fclose);
  if (!file)
    throw ScenarioError(name, "", std::string("cannot open the file: ") + std::strerror(errno));
  std::string const limit =
      "the limit of " + std::to_string(limits.inputBytes) + " bytes (--max-input-bytes)";
  struct stat status {};
  if (::fstat(::fileno(file.get()), &status) == 0 && S_ISREG(status.st_mode) &&
      static_cast<std::uintmax_t>(status.st_size) > limits.inputBytes)
    throw ScenarioError(
        name, "", "the file has " + std::to_string(status.st_size) + " bytes, more than " + limit);
  std::string text;
  if (S_ISREG(status.st_mode))
    text.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[65536];
  std::size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    if (read > limits.inputBytes - text.size())
      throw ScenarioError(name, "", "the input is longer than " + limit);
    text.append(buffer, read);
  }
  if (std::ferror(file.get()))
    throw ScenarioError(name, "", std::string("cannot read the file: ") + std::strerror(errno));
  return loadScenario(text, name, limits);
}
