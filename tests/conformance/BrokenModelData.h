#ifndef VORN_TESTS_CONFORMANCE_BROKEN_MODEL_DATA_H_
#define VORN_TESTS_CONFORMANCE_BROKEN_MODEL_DATA_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conformance/HostBreak.h"
#include "host/IModelData.h"
#include "host/IModelEntries.h"
#include "host/IModelObject.h"
#include "inmemory/InMemoryModel.h"
#include "model/Applyable.h"
#include "model/ModelEntryT.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"

// The in-memory model's data with one of the breaks that concern model data,
// objects and entries built in; with any other break it is the model's data
// as it is. Refers to `model`, which outlives it and the objects it gives.
class BrokenModelData : public IModelData {
 public:
  using Entry = ModelEntryT<ParameterValue>;

  BrokenModelData(InMemoryModel const& model, HostBreak broken) : model_(model), break_(broken) {}

  std::shared_ptr<IModelObject> getObject(ObjectPath const& path) const override;

 private:
  class Object;

  InMemoryModel const& model_;
  HostBreak break_;
  // kAppliesVisitorsLater: the visitor of the last visit, applied at the next.
  mutable std::optional<Applyable<Entry>> kept_;
  // kStaleEntries: each object as it was first handed out.
  mutable std::map<std::string, std::shared_ptr<IModelObject>> handedOut_;
};

#endif  // VORN_TESTS_CONFORMANCE_BROKEN_MODEL_DATA_H_
