#ifndef VORN_TESTS_VISITORS_SCRIPTED_MODEL_DATA_H_
#define VORN_TESTS_VISITORS_SCRIPTED_MODEL_DATA_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/IModelData.h"
#include "host/IModelEntries.h"
#include "host/IModelObject.h"
#include "model/Applyable.h"
#include "model/ModelEntryT.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"

// Model data whose objects present the entries a test scripts: for each path
// and selector, a list of entries, presented in order (none when nothing is
// scripted). It records what every apply() of the visitors it is handed
// returns, and can answer a path with an empty object pointer or with an
// object whose entries pointer is empty.
class ScriptedModelData : public IModelData {
 public:
  using Entry = ModelEntryT<ParameterValue>;

  enum class Answer { kObject, kNoObject, kNoEntries };

  void present(ObjectPath const& path, int selector, std::vector<Entry> entries) {
    script_[path.str()][selector] = std::move(entries);
  }

  void answer(ObjectPath const& path, Answer answer) { answers_[path.str()] = answer; }

  // The results of the visitors' apply() calls, in order.
  std::vector<bool> const& applyResults() const { return results_; }

  // For each IModelEntries::apply() call, in order, how many Applyable
  // copies shared the visitor it was handed.
  std::vector<long> const& visitorSharers() const { return sharers_; }

  std::shared_ptr<IModelObject> getObject(ObjectPath const& path) const override {
    auto const found = answers_.find(path.str());
    Answer const answer = found == answers_.end() ? Answer::kObject : found->second;
    if (answer == Answer::kNoObject)
      return nullptr;
    return std::make_shared<Object>(*this, path.str(), answer == Answer::kObject);
  }

 private:
  class Object : public IModelObject,
                 public IModelEntries,
                 public std::enable_shared_from_this<Object> {
   public:
    Object(ScriptedModelData const& data, std::string path, bool hasEntries)
        : data_(data), path_(std::move(path)), hasEntries_(hasEntries) {}

    std::shared_ptr<IModelEntries> getEntries() override {
      return hasEntries_ ? shared_from_this() : nullptr;
    }

    void apply(Applyable<Entry> applyable) override {
      data_.sharers_.push_back(applyable.impl.use_count());
      for (Entry const& entry : data_.entries(path_, applyable.selector))
        data_.results_.push_back(applyable.impl->apply(entry));
    }

   private:
    ScriptedModelData const& data_;
    std::string path_;
    bool hasEntries_;
  };

  std::vector<Entry> entries(std::string const& path, int selector) const {
    auto const byPath = script_.find(path);
    if (byPath == script_.end())
      return {};
    auto const bySelector = byPath->second.find(selector);
    return bySelector == byPath->second.end() ? std::vector<Entry>() : bySelector->second;
  }

  std::map<std::string, std::map<int, std::vector<Entry>>> script_;
  std::map<std::string, Answer> answers_;
  mutable std::vector<bool> results_;
  mutable std::vector<long> sharers_;
};

#endif  // VORN_TESTS_VISITORS_SCRIPTED_MODEL_DATA_H_
