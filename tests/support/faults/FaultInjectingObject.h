#ifndef VORN_TESTS_SUPPORT_FAULTS_FAULT_INJECTING_OBJECT_H_
#define VORN_TESTS_SUPPORT_FAULTS_FAULT_INJECTING_OBJECT_H_

#include <memory>
#include <string>
#include <utility>

#include "host/IModelEntries.h"
#include "host/IModelObject.h"
#include "model/Applyable.h"
#include "model/ModelEntryT.h"
#include "model/ParameterValue.h"
#include "support/faults/FaultPlan.h"

// A model object, and its entries, that report getEntries() and apply() to a
// FaultPlan before they pass the call on to the wrapped object; apply() goes
// to the entries that getEntries() fetched, so it must come after it, as it
// does in every visit. `path` names the object in the plan's record. The
// plan outlives the object.
class FaultInjectingObject : public IModelObject,
                             public IModelEntries,
                             public std::enable_shared_from_this<FaultInjectingObject> {
 public:
  FaultInjectingObject(std::shared_ptr<IModelObject> inner, std::string path, FaultPlan& plan)
      : inner_(std::move(inner)), path_(std::move(path)), plan_(plan) {}

  std::shared_ptr<IModelEntries> getEntries() override;
  void apply(Applyable<ModelEntryT<ParameterValue>> applyable) override;

 private:
  std::shared_ptr<IModelObject> inner_;
  std::shared_ptr<IModelEntries> innerEntries_;
  std::string path_;
  FaultPlan& plan_;
};

#endif  // VORN_TESTS_SUPPORT_FAULTS_FAULT_INJECTING_OBJECT_H_
