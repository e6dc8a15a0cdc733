/*
 * Keeps a simple model of the objects, parameters and callbacks, from which the fuzzer works out
 * what the agent should announce and serve. Objects and patterns are indices into fixed tables, so
 * the tables' order is part of the contract. The add, set and remove calls must mirror those made
 * on the real model and pool; the queries then derive their answers from that state.
 */
#include "AgentOracle.h"

#include <algorithm>

// An object's id is its row, and the last column is its parent's row. The root is row 0 and has no
// parent, hence -1. Inserting or reordering rows means renumbering the parents.
std::vector<AgentOracle::Object> const& AgentOracle::objects() {
  static std::vector<Object> const objects = {
      {"/", "", -1},
      {"/Plant:p1", "Plant", 0},
      {"/Plant:p1/Pump:a", "Pump", 1},
      {"/Plant:p1/Pump:b", "Pump", 1},
      {"/Plant:p1/Valve:v", "Valve", 1},
      {"/Plant:p2", "Plant", 0},
      {"/Plant:p2/Pump:c", "Pump", 5},
      {"/Plant:p2/Pump:c/Valve:w", "Valve", 6},
      {"/Pump:x", "Pump", 0},
      {"/pump:y", "pump", 0},
  };
  return objects;
}

// Each pattern carries one type per path level. "/" has no levels, and the empty types of
// "/Plant/Pump" match nothing, because only the root has an empty type and it is no one's child.
std::vector<AgentOracle::Pattern> const& AgentOracle::patterns() {
  static std::vector<Pattern> const patterns = {
      {"/_:Plant/_:Pump", {"Plant", "Pump"}},
      {"/x:Plant/y:Valve", {"Plant", "Valve"}},
      {"/_:Pump", {"Pump"}},
      {"/_:Plant", {"Plant"}},
      {"/", {}},
      {"/_:Plant/_:Pump/_:Valve", {"Plant", "Pump", "Valve"}},
      {"/_:plant/_:Pump", {"plant", "Pump"}},
      {"/Plant/Pump", {"", ""}},
  };
  return patterns;
}

std::vector<std::string> const& AgentOracle::types() {
  static std::vector<std::string> const types = {"", "Plant", "Pump", "Valve", "pump"};
  return types;
}

AgentOracle::AgentOracle()
    : exists_(objects().size(), false), children_(objects().size()), parameters_(objects().size()) {
  // The root exists from the start, which ends the recursion in `addObject` before it could index
  // with -1.
  exists_[0] = true;
}

void AgentOracle::addObject(int object) {
  if (exists_[object])
    return;
  int const parent = objects()[object].parent;
  // Missing ancestors come first: adding object 7 to an empty model adds 5, then 6, then 7.
  addObject(parent);
  children_[parent].push_back(object);
  exists_[object] = true;
}

void AgentOracle::setParameter(int object, std::string const& name, bool expression) {
  addObject(object);
  parameters_[object][name] = expression;
}

void AgentOracle::removeParameter(int object, std::string const& name) {
  parameters_[object].erase(name);
}

void AgentOracle::addCallback(std::string const& name, std::set<std::string> const& types,
                              std::vector<int> const& patterns) {
  everyName_.push_back(name);
  callbacks_[name] = Callback{types, patterns, false};
  newNames_.push_back(name);
}

void AgentOracle::removeCallback(std::string const& name) {
  // The entry is kept and only marked, so `parents` still answers for a removed callback.
  callbacks_.at(name).removed = true;
  newNames_.erase(std::remove(newNames_.begin(), newNames_.end(), name), newNames_.end());
}

std::vector<std::string> AgentOracle::listedNames() const {
  std::vector<std::string> names;
  for (std::string const& name : everyName_) {
    if (resolves(name))
      names.push_back(name);
  }
  return names;
}

bool AgentOracle::resolves(std::string const& name) const {
  auto const found = callbacks_.find(name);
  return found != callbacks_.end() && !found->second.removed;
}

std::vector<std::string> AgentOracle::namesFor(std::string const& type) const {
  std::vector<std::string> names;
  for (std::string const& name : listedNames()) {
    if (callbacks_.at(name).types.count(type) == 1)
      names.push_back(name);
  }
  return names;
}

std::vector<std::string> AgentOracle::newNamesFor(std::string const& type) const {
  std::vector<std::string> names;
  // No check for removal is needed, since `removeCallback` also erases the name from this list.
  for (std::string const& name : newNames_) {
    if (callbacks_.at(name).types.count(type) == 1)
      names.push_back(name);
  }
  return names;
}

std::set<int> AgentOracle::exprObjects(std::set<std::pair<int, std::string>> const& changed) const {
  std::set<int> result;
  for (auto const& [object, name] : changed) {
    auto const found = parameters_[object].find(name);
    // A changed parameter counts only if it is now set to an expression on an existing object.
    // With "p" an expression and "q" plain on object 2, changing both yields {2}.
    if (exists_[object] && found != parameters_[object].end() && found->second)
      result.insert(object);
  }
  return result;
}

std::vector<int> AgentOracle::resolve(Pattern const& pattern) const {
  // Without this return, a pattern with no levels would resolve to the root.
  if (pattern.levelTypes.empty())
    return {};
  // Each pass replaces the objects reached with their children of the next type. With every object
  // added in table order, "/_:Plant/_:Pump" goes from {0} to {1, 5} to {2, 3, 6}.
  std::vector<int> current = {0};
  for (std::string const& type : pattern.levelTypes) {
    std::vector<int> next;
    for (int object : current) {
      for (int child : children_[object]) {
        if (objects()[child].type == type)
          next.push_back(child);
      }
    }
    current = next;
  }
  return current;
}

// Duplicates stay: a pattern listed twice gives its parameters twice. Results follow the
// callback's pattern order, and within a pattern the order in which `resolve` reaches the objects.
std::vector<std::string> AgentOracle::parents(std::string const& name) const {
  std::vector<std::string> result;
  for (int pattern : callbacks_.at(name).patterns) {
    for (int object : resolve(patterns()[pattern])) {
      for (auto const& [parameter, expression] : parameters_[object]) {
        if (expression)
          result.push_back(objects()[object].text + "#" + parameter);
      }
    }
  }
  return result;
}
