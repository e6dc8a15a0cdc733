/*
 * Turns one callback into a node of the dependency graph, linking it to the parameters whose
 * expressions can affect it. Finding parents runs from the callback's patterns to the objects they
 * match, then to the parameters with expressions in those objects. The resulting paths are used
 * twice: as named parent nodes for the caller and as the affected list handed to the callback. An
 * update travels the other way and only marks the callback pending, so it needs no earlier search
 * for parents.
 */
#include "updateable/UpdateableCallback.h"

#include <iterator>
#include <sstream>
#include <utility>

#include "host/NodeTypes.h"
#include "model/AcceptAny.h"
#include "model/Applyable.h"
#include "model/ModelEntryT.h"
#include "model/ParameterNameValueFunction.h"
#include "model/StateApplyable.h"
#include "model/hasExpression.h"
#include "model/visitObject.h"
#include "updateable/resolveObjectPattern.h"

namespace {

using Entry = ModelEntryT<ParameterValue>;

// Appends the path of every parameter it is called with that holds an
// expression, as a parameter of `object`. It refers to the caller's path
// rather than copying it: it lives only during the caller's visit.
class GetPathsWithExpressions {
 public:
  GetPathsWithExpressions(ObjectPath const& visited, std::vector<ParameterPath>* found)
      : object(visited), paths(found) {}

  // Const, yet it can append, because the list is reached through a pointer. Copies of this
  // functor made while it is wrapped for the visit therefore all fill the same list.
  void operator()(std::string const& name, ParameterValue const& value) const {
    if (hasExpression(value))
      paths->emplace_back(object, name);
  }

 private:
  ObjectPath const& object;
  std::vector<ParameterPath>* paths;
};

}  // namespace

UpdateableCallback::UpdateableCallback(CallbackAgent& callback, IBasicRules const& rules,
                                       IModelData const& modelData, CallbackPool const& pool)
    : callbackAgent(callback), rules(rules), modelData(modelData), callbackPool(pool) {}

UpdateableCallback::UpdateableCallback(UpdateableCallback const& other)
    : IUpdateable(other),
      callbackAgent(other.callbackAgent),
      rules(other.rules),
      modelData(other.modelData),
      parents(other.parents),
      callbackPool(other.callbackPool) {}

UpdateableCallback::UpdateableCallback(UpdateableCallback&& other) noexcept
    : IUpdateable(other),
      callbackAgent(other.callbackAgent),
      rules(other.rules),
      modelData(other.modelData),
      parents(std::move(other.parents)),
      callbackPool(other.callbackPool) {
  other.parents.clear();
}

UpdateableCallback::~UpdateableCallback() = default;

UpdateStatus UpdateableCallback::update() {
  callbackAgent.setPending();
  return UpdateStatus{kUpdateSucceeded, std::string()};
}

std::vector<NodeInfo> UpdateableCallback::findParents() const {
  std::vector<NodeInfo> found;
  // Filled in a local list first, so that an exception here leaves the stored parents untouched.
  doFindParents(found);
  parents = found;
  return found;
}

void UpdateableCallback::collect(IUpdateableInfoCollector&) {}

std::string UpdateableCallback::debugInfo() const {
  std::ostringstream description;
  description << callbackAgent;
  return "UpdateableCallback wrapping CallbackAgent: " + description.str();
}

void UpdateableCallback::doFindParents(std::vector<NodeInfo>& foundParents) const {
  CallbackAgent::CallbackAspect const aspect = callbackAgent.callbackAspect();
  std::vector<ParameterPath> paths;
  for (ObjectPath const& pattern : aspect.objectPatterns) {
    // Overlapping patterns are not merged: if two patterns both match an object with three such
    // parameters, six paths are collected and six parent nodes follow.
    for (ObjectPath const& object : resolveObjectPattern(modelData, pattern)) {
      pathsWithExpressions(object, paths);
    }
  }
  std::string const type(kExpressionNodeType);
  foundParents.reserve(foundParents.size() + paths.size());
  for (ParameterPath const& path : paths)
    foundParents.emplace_back(type, path.str());
  // Kept last: building the nodes above can throw, and the callback must not hold a new list when
  // the caller receives no parents.
  callbackAgent.replaceAffectedExprParams(paths);
}

void UpdateableCallback::pathsWithExpressions(ObjectPath const& object,
                                              std::vector<ParameterPath>& paths) const {
  using Visitor = StateApplyable<ParameterNameValueFunction<GetPathsWithExpressions>,
                                 kOwnEntrySelector, AcceptAny<Entry>>;
  visitObject(modelData, object,
              Applyable<Entry>(Visitor(ParameterNameValueFunction<GetPathsWithExpressions>(
                                           GetPathsWithExpressions(object, &paths)),
                                       AcceptAny<Entry>())));
}
