/*
 * Records which parameters a model change touched, as a set, so one added twice is reported once.
 */
#ifndef VORN_INMEMORY_MODEL_CHANGE_H_
#define VORN_INMEMORY_MODEL_CHANGE_H_

#include <unordered_set>
#include <utility>

#include "host/IModelChange.h"
#include "host/ParameterPath.h"

/// The in-memory host's model change: the set of parameters it touched.
class ModelChange : public IModelChange {
 public:
  ModelChange() = default;
  explicit ModelChange(std::unordered_set<ParameterPath> changed) : changed_(std::move(changed)) {}

  void add(ParameterPath const& parameter) { changed_.insert(parameter); }

  // Refers to the member itself: a later add() shows through it, and it ends with this object.
  std::unordered_set<ParameterPath> const& changedParameters() const override { return changed_; }

 private:
  std::unordered_set<ParameterPath> changed_;
};

#endif  // VORN_INMEMORY_MODEL_CHANGE_H_
