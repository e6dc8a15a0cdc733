#include "examples/minimal-host/PlantModel.h"

#include <utility>

#include "host/IModelEntries.h"
#include "host/IModelObject.h"
#include "model/Applyable.h"

namespace {

// What getObject() answers: the entries a selector asks for, copied out of
// the model when the object is asked for. The library visits an object
// right after it asks for it.
class PlantObject : public IModelObject, public IModelEntries {
 public:
  PlantObject(std::vector<ModelEntryT<ParameterValue>> own,
              std::vector<ModelEntryT<ParameterValue>> below)
      : own_(std::move(own)), below_(std::move(below)) {}

  std::shared_ptr<IModelEntries> getEntries() override {
    // The entries are a fresh copy with shared ownership, so they do not depend on this object's
    // lifetime.
    return std::make_shared<PlantObject>(own_, below_);
  }

  void apply(Applyable<ModelEntryT<ParameterValue>> applyable) override {
    std::vector<ModelEntryT<ParameterValue>> const* entries = nullptr;
    if (applyable.selector == kOwnEntrySelector) {
      entries = &own_;
    } else if (applyable.selector == kEntriesBelowSelector) {
      entries = &below_;
    } else {
      return;
    }
    for (ModelEntryT<ParameterValue> const& entry : *entries) {
      applyable.impl->apply(entry);
    }
  }

 private:
  std::vector<ModelEntryT<ParameterValue>> own_;
  std::vector<ModelEntryT<ParameterValue>> below_;
};

// The path one level up; the root for a path of one level.
ObjectPath parentOf(ObjectPath const& path) {
  std::vector<ObjectPath::Level> levels = path.getLevels();
  // REQUIRES: at least one level, since pop_back() on an empty vector is undefined. Both callers
  // test for that first.
  levels.pop_back();
  return ObjectPath(std::move(levels), "");
}

}  // namespace

void PlantModel::setParameter(ParameterPath const& parameter, ParameterValue const& value) {
  // addObject() returns an index and not a reference because adding objects may move the vector's
  // elements.
  objects_[addObject(parameter.getObjectPath())].parameters[parameter.getName()] = value;
}

void PlantModel::removeParameter(ParameterPath const& parameter) {
  auto const found = indexByPath_.find(parameter.getObjectPath().str());
  if (found != indexByPath_.end()) {
    // The object stays even when its last parameter goes. Erasing it would shift the later objects
    // and make their stored indexes wrong.
    objects_[found->second].parameters.erase(parameter.getName());
  }
}

std::size_t PlantModel::addObject(ObjectPath const& path) {
  // `path` and the objects above it that are missing, the deepest first:
  // a loop, not a recursion, so that a deep path cannot use up the stack.
  std::vector<ObjectPath> missing;
  for (ObjectPath at = path;;) {
    auto const found = indexByPath_.find(at.str());
    if (found != indexByPath_.end()) {
      if (missing.empty()) {
        return found->second;
      }
      break;
    }
    missing.push_back(at);
    if (at.getLevels().empty()) {
      break;
    }
    at = parentOf(at);
  }
  for (auto object = missing.rbegin(); object != missing.rend(); ++object) {
    indexByPath_.emplace(object->str(), objects_.size());
    objects_.push_back(ModelEntryT<ParameterValue>{*object, {}});
  }
  return objects_.size() - 1;
}

std::shared_ptr<IModelObject> PlantModel::getObject(ObjectPath const& path) const {
  std::vector<ModelEntryT<ParameterValue>> own;
  auto const found = indexByPath_.find(path.str());
  own.push_back(found == indexByPath_.end() ? ModelEntryT<ParameterValue>{path, {}}
                                            : objects_[found->second]);
  return std::make_shared<PlantObject>(std::move(own), entriesBelow(path));
}

std::vector<ModelEntryT<ParameterValue>> PlantModel::entriesBelow(ObjectPath const& path) const {
  std::vector<ModelEntryT<ParameterValue>> below;
  for (ModelEntryT<ParameterValue> const& object : objects_) {
    // The root has no parent and is skipped. Only the immediate parent counts, so
    // /Plant:p1/Pump:main is listed below /Plant:p1 but not below the root.
    if (!object.path.getLevels().empty() && parentOf(object.path) == path) {
      below.push_back(object);
    }
  }
  return below;
}
