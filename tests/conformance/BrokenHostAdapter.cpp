#include "conformance/BrokenHostAdapter.h"

#include <utility>

#include "conformance/SharedSetChange.h"

namespace {

// Model data of its own that shows `data`: what kFreesModelDataOnEdit hands
// out, and frees at the next edit.
class ModelView : public IModelData {
 public:
  explicit ModelView(IModelData const& data) : data_(data) {}
  std::shared_ptr<IModelObject> getObject(ObjectPath const& path) const override {
    return data_.getObject(path);
  }

 private:
  IModelData const& data_;
};

}  // namespace

IModelData const& BrokenHostAdapter::makeModel(std::vector<Object> const& objects) {
  InMemoryHostAdapter::makeModel(objects);
  if (break_ != HostBreak::kFreesModelDataOnEdit)
    return data_;
  // Replacing the view also frees the one from an earlier makeModel().
  view_ = std::make_unique<ModelView>(data_);
  return *view_;
}

void BrokenHostAdapter::editModel(ParameterPath const& parameter, ParameterValue const& value) {
  InMemoryHostAdapter::editModel(parameter, value);
  if (break_ == HostBreak::kFreesModelDataOnEdit) {
    // The next view is made before the last one goes, so it cannot take the
    // freed one's place.
    std::unique_ptr<IModelData> next = std::make_unique<ModelView>(data_);
    // Frees the view handed out before, so references to it dangle from here on, which is the
    // break itself.
    view_ = std::move(next);
  }
}

std::unique_ptr<IModelChange> BrokenHostAdapter::makeChange(
    std::unordered_set<ParameterPath> const& parameters) {
  if (break_ == HostBreak::kRewritesSetInNodeChanged) {
    // A deque keeps references to its elements valid on push_back, so earlier changes still refer
    // to their own sets.
    changeSets_.push_back(parameters);
    return std::make_unique<SharedSetChange>(changeSets_.back());
  }
  if (break_ != HostBreak::kChangesShareOneSet)
    return InMemoryHostAdapter::makeChange(parameters);
  // Overwrites the set that earlier changes refer to as well, so they change along with it.
  lastChange_ = parameters;
  return std::make_unique<SharedSetChange>(lastChange_);
}

CallbackPool& BrokenHostAdapter::makePool(
    std::vector<std::shared_ptr<CallbackAgent>> const& callbacks) {
  for (std::shared_ptr<CallbackAgent> const& callback : callbacks)
    pool_.offer(callback);
  return pool_;
}

void BrokenHostAdapter::removeCallback(std::string const& name) {
  pool_.removeCallback(name);
}

void BrokenHostAdapter::addCallback(std::shared_ptr<CallbackAgent> callback) {
  pool_.offer(std::move(callback));
}

DependencyManager& BrokenHostAdapter::makeManager() {
  return manager_;
}

void BrokenHostAdapter::runManager(std::vector<NodeInfo> const& changed) {
  manager_.run(changed);
}
