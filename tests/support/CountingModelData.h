#ifndef VORN_TESTS_SUPPORT_COUNTING_MODEL_DATA_H_
#define VORN_TESTS_SUPPORT_COUNTING_MODEL_DATA_H_

#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "host/IModelData.h"
#include "host/IModelObject.h"
#include "host/ObjectPathOutput.h"
#include "model/ObjectPath.h"

// Model data that passes every getObject() on to `inner` and counts the
// calls, in all and by path. It can be told to throw std::runtime_error at a
// chosen later call instead of passing it on. `inner` must outlive it.
class CountingModelData : public IModelData {
 public:
  explicit CountingModelData(IModelData const& inner) : inner_(inner) {}

  std::shared_ptr<IModelObject> getObject(ObjectPath const& path) const override {
    ++calls_;
    ++callsByPath_[path];
    if (calls_ == failingCall_)
      throw std::runtime_error("no model data for " + objectText(path));
    return inner_.getObject(path);
  }

  int calls() const { return calls_; }

  int calls(ObjectPath const& path) const {
    auto found = callsByPath_.find(path);
    return found == callsByPath_.end() ? 0 : found->second;
  }

  // The `n`th getObject() from now on (1 for the next) throws.
  void failAtCall(int n) { failingCall_ = calls_ + n; }

 private:
  IModelData const& inner_;
  mutable int calls_ = 0;
  mutable std::unordered_map<ObjectPath, int> callsByPath_;
  int failingCall_ = 0;
};

#endif  // VORN_TESTS_SUPPORT_COUNTING_MODEL_DATA_H_
