#ifndef VORN_TESTS_SUPPORT_FAULTS_FAULT_INJECTING_MODEL_DATA_H_
#define VORN_TESTS_SUPPORT_FAULTS_FAULT_INJECTING_MODEL_DATA_H_

#include <memory>

#include "host/IModelData.h"
#include "host/IModelObject.h"
#include "inmemory/InMemoryModel.h"
#include "model/ObjectPath.h"
#include "support/faults/FaultPlan.h"

// Model data that reports every getObject() to a FaultPlan before it asks
// the in-memory model, and hands out objects that report their calls too.
// Refers to the model and the plan, which outlive it.
class FaultInjectingModelData : public IModelData {
 public:
  FaultInjectingModelData(InMemoryModel const& model, FaultPlan& plan)
      : model_(model), plan_(plan) {}

  std::shared_ptr<IModelObject> getObject(ObjectPath const& path) const override;

 private:
  InMemoryModel const& model_;
  FaultPlan& plan_;
};

#endif  // VORN_TESTS_SUPPORT_FAULTS_FAULT_INJECTING_MODEL_DATA_H_
