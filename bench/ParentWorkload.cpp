/*
 * Builds a model of areas, plants and pumps and offers three ways to find the expression
 * parameters that concern one pump callback. The constructor loads the model, registers the
 * callback and applies one change, so that the agent announces the node which findParentsLibrary()
 * later queries. The two baselines walk the model directly, following the callback's object
 * pattern level by level, then read the expressions of the objects they reach and hand the paths
 * to the callback. The fair one also builds and stores a NodeInfo for each path.
 */
#include "ParentWorkload.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "model/AcceptAny.h"
#include "model/Applyable.h"
#include "model/Expression.h"
#include "model/ModelEntryT.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"
#include "model/StateApplyable.h"
#include "model/hasExpression.h"
#include "model/visitObject.h"

namespace {

using Entry = ModelEntryT<ParameterValue>;

constexpr int kAreas = 10;
constexpr int kPlantsPerArea = 10;
char const* const kExpression = "ref.speed * 0.5 + offset";

// Keeps a copy of the path of each presented entry of one type, as the
// library does: an entry lives only for its visit.
class CopyOfType {
 public:
  CopyOfType(std::string const& type, std::vector<ObjectPath>* found)
      : type_(&type), found_(found) {}

  void operator()(Entry const& entry) const {
    if (entry.path.type() == *type_)
      found_->push_back(entry.path);
  }

 private:
  // Both pointers refer to objects of the caller, which must outlive the visit.
  std::string const* type_;
  std::vector<ObjectPath>* found_;
};

// Makes the path of each parameter of the presented entry that holds an
// expression.
class PathsOfExpressions {
 public:
  PathsOfExpressions(ObjectPath const& object, std::vector<ParameterPath>* paths)
      : object_(&object), paths_(paths) {}

  void operator()(Entry const& entry) const {
    for (auto const& parameter : entry.parameters) {
      if (hasExpression(parameter.second))
        paths_->emplace_back(*object_, parameter.first);
    }
  }

 private:
  // Parameter paths are built on this path and not on the entry's own, so it must name the object
  // being visited.
  ObjectPath const* object_;
  std::vector<ParameterPath>* paths_;
};

}  // namespace

ParentWorkload::ParentWorkload(int objects)
    : host_(manager_),
      callback_(std::make_shared<CallbackAgent>(
          "PumpWatcher", std::vector<ObjectPath>{ObjectPath("/A:Area/P:Plant/U:Pump")},
          std::vector<std::string>{"Pump"})) {
  int const plants = kAreas * kPlantsPerArea;
  // Areas and plants count towards `objects`, and the division drops any remainder: 1,110 gives
  // (1110 - 10 - 100) / 100 = 10 pumps per plant. At least 210 are needed for the pump that the
  // change below names to be loaded.
  int const pumpsPerPlant = (objects - kAreas - plants) / plants;
  for (int a = 0; a < kAreas; ++a) {
    std::string const area = "/Area:a" + std::to_string(a);
    for (int p = 0; p < kPlantsPerArea; ++p) {
      std::string const plant = area + "/Plant:p" + std::to_string(p);
      host_.loadParameter(ParameterPath(ObjectPath(plant), "capacity"), RealParameter(10.0));
      for (int u = 0; u < pumpsPerPlant; ++u) {
        ObjectPath const pump(plant + "/Pump:u" + std::to_string(u));
        host_.loadParameter(ParameterPath(pump, "speed"), RealParameter(Expression{kExpression}));
        host_.loadParameter(ParameterPath(pump, "flow"), RealParameter(1.5));
        host_.loadParameter(ParameterPath(pump, "label"), StringParameter("pump"));
      }
    }
  }
  // The callback is added before the change is applied, because the agent announces only callbacks
  // that the pool lists while it handles a change.
  host_.addCallback(callback_);
  // A change of one pump makes the agent announce the callback's node.
  ParameterPath const firstSpeed(ObjectPath("/Area:a0/Plant:p0/Pump:u0"), "speed");
  host_.setParameter(firstSpeed, RealParameter(Expression{kExpression}));
  host_.applyChange();
  node_ = manager_.findNode(NodeInfo("CBCK", callback_->name()));
  if (!node_)
    throw std::logic_error("ParentWorkload: the agent announced no node for the callback");
  pumps_ = static_cast<std::size_t>(plants) * static_cast<std::size_t>(pumpsPerPlant);
  // Counts the visits of one baseline walk: the root, each area and each plant to find the next
  // level, then each pump to read it. For 1,110 objects that is 1 + 10 + 100 + 1000 = 1111.
  visits_ = 1 + kAreas + plants + pumps_;
}

std::size_t ParentWorkload::findParentsLibrary() {
  return node_->findParents().size();
}

std::size_t ParentWorkload::findParentsBaseline() {
  using Select = StateApplyable<CopyOfType, 3, AcceptAny<Entry>>;
  using Read = StateApplyable<PathsOfExpressions, 0, AcceptAny<Entry>>;
  ObjectPath const root("/");
  std::vector<ParameterPath> paths;
  for (ObjectPath const& pattern : callback_->callbackAspect().objectPatterns) {
    std::vector<ObjectPath> current{root};
    std::vector<ObjectPath> next;
    // Each pass replaces the objects reached so far with those of the next level's type: from the
    // root to 10 areas, then 100 plants, then the pumps.
    for (ObjectPath::Level const& level : pattern.getLevels()) {
      next.clear();
      for (ObjectPath const& path : current) {
        visitObject(host_.model(), path,
                    Applyable<Entry>(Select(CopyOfType(level.second, &next), AcceptAny<Entry>())));
      }
      // The swap makes the new matches the next pass's input and leaves the old ones in `next`,
      // which is why each pass clears it first.
      current.swap(next);
    }
    for (ObjectPath const& object : current) {
      visitObject(host_.model(), object,
                  Applyable<Entry>(Read(PathsOfExpressions(object, &paths), AcceptAny<Entry>())));
    }
  }
  callback_->replaceAffectedExprParams(paths);
  // Only "speed" holds an expression, so the count equals the number of pumps.
  return paths.size();
}

std::size_t ParentWorkload::findParentsFairBaseline() {
  using Select = StateApplyable<CopyOfType, 3, AcceptAny<Entry>>;
  using Read = StateApplyable<PathsOfExpressions, 0, AcceptAny<Entry>>;
  std::vector<ParameterPath> paths;
  for (ObjectPath const& pattern : callback_->callbackAspect().objectPatterns) {
    std::vector<ObjectPath> current{ObjectPath("/")};
    std::vector<ObjectPath> next;
    for (ObjectPath::Level const& level : pattern.getLevels()) {
      next.clear();
      for (ObjectPath const& path : current) {
        visitObject(host_.model(), path,
                    Applyable<Entry>(Select(CopyOfType(level.second, &next), AcceptAny<Entry>())));
      }
      current.swap(next);
    }
    for (ObjectPath const& object : current) {
      visitObject(host_.model(), object,
                  Applyable<Entry>(Read(PathsOfExpressions(object, &paths), AcceptAny<Entry>())));
    }
  }
  std::vector<NodeInfo> parents;
  // Each path yields exactly one NodeInfo, so the vector never has to grow while it is filled.
  parents.reserve(paths.size());
  for (ParameterPath const& path : paths)
    parents.emplace_back("EXRF", path.str());
  callback_->replaceAffectedExprParams(paths);
  // Assigning a copy leaves `parents` intact for the count below and replaces the list kept from
  // the previous run.
  storedParents_ = parents;
  return parents.size();
}
