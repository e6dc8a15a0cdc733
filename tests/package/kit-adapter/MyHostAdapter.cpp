#include "MyHostAdapter.h"

#include <utility>

#include "host/IModelEntries.h"
#include "host/IModelObject.h"
#include "host/IUpdateable.h"
#include "model/Applyable.h"

namespace {

using Entry = ModelEntryT<ParameterValue>;

// One visit's entries, taken from the model when the object is asked for.
class Visit : public IModelObject, public IModelEntries, public std::enable_shared_from_this<Visit> {
 public:
  Visit(Entry own, std::vector<Entry> below) : own_(std::move(own)), below_(std::move(below)) {}

  std::shared_ptr<IModelEntries> getEntries() override { return shared_from_this(); }

  void apply(Applyable<Entry> applyable) override {
    if (applyable.selector == kOwnEntrySelector)
      applyable.impl->apply(own_);
    if (applyable.selector == kEntriesBelowSelector) {
      for (Entry const& entry : below_)
        applyable.impl->apply(entry);
    }
  }

 private:
  Entry own_;
  std::vector<Entry> below_;
};

// The change as the host hands it over: the parameters it touched.
class Change : public IModelChange {
 public:
  explicit Change(std::unordered_set<ParameterPath> parameters)
      : parameters_(std::move(parameters)) {}
  std::unordered_set<ParameterPath> const& changedParameters() const override {
    return parameters_;
  }

 private:
  std::unordered_set<ParameterPath> parameters_;
};

}  // namespace

void MyHostAdapter::Model::add(ObjectPath const& path) {
  std::vector<ObjectPath::Level> levels = path.getLevels();
  while (objects_.emplace(ObjectPath(levels, "").str(), Entry{ObjectPath(levels, ""), {}}).second &&
         !levels.empty()) {
    levels.pop_back();
  }
}

void MyHostAdapter::Model::set(ParameterPath const& parameter, ParameterValue const& value) {
  add(parameter.getObjectPath());
  objects_.at(parameter.getObjectPath().str()).parameters[parameter.getName()] = value;
}

std::shared_ptr<IModelObject> MyHostAdapter::Model::getObject(ObjectPath const& path) const {
  auto const own = objects_.find(path.str());
  std::vector<Entry> below;
  for (auto const& object : objects_) {
    std::vector<ObjectPath::Level> levels = object.second.path.getLevels();
    if (levels.empty())
      continue;
    levels.pop_back();
    if (levels == path.getLevels())
      below.push_back(object.second);
  }
  return std::make_shared<Visit>(own == objects_.end() ? Entry{path, {}} : own->second,
                                 std::move(below));
}

MyHostAdapter::MyHostAdapter() : factory_(rules_, manager_, pool_) {}

IModelData const& MyHostAdapter::makeModel(std::vector<Object> const& objects) {
  for (Object const& object : objects) {
    model_.add(object.path);
    for (auto const& parameter : object.parameters)
      model_.set(ParameterPath(object.path, parameter.first), parameter.second);
  }
  return model_;
}

void MyHostAdapter::editModel(ParameterPath const& parameter, ParameterValue const& value) {
  model_.set(parameter, value);
}

std::unique_ptr<IModelChange> MyHostAdapter::makeChange(
    std::unordered_set<ParameterPath> const& parameters) {
  return std::make_unique<Change>(parameters);
}

CallbackPool& MyHostAdapter::makePool(std::vector<std::shared_ptr<CallbackAgent>> const& callbacks) {
  for (std::shared_ptr<CallbackAgent> const& callback : callbacks)
    pool_.addCallback(callback);
  return pool_;
}

void MyHostAdapter::removeCallback(std::string const& name) {
  pool_.removeCallback(name);
}

void MyHostAdapter::addCallback(std::shared_ptr<CallbackAgent> callback) {
  pool_.addCallback(std::move(callback));
}

DependencyManager& MyHostAdapter::makeManager() {
  return manager_;
}

void MyHostAdapter::runManager(std::vector<NodeInfo> const&) {
  for (DependencyManager::Announcement const& announcement : manager_.announcements()) {
    if (IUpdateable* const node = manager_.findNode(announcement.info)) {
      node->findParents();
      node->update();
    }
  }
  manager_.clearAnnouncements();
}
