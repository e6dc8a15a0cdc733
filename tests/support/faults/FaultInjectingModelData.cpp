/*
 * Wraps each object the model returns, using one path text for the plan's record and for the
 * wrapper.
 */
#include "support/faults/FaultInjectingModelData.h"

#include "host/ObjectPathOutput.h"
#include "support/faults/FaultInjectingObject.h"

std::shared_ptr<IModelObject> FaultInjectingModelData::getObject(ObjectPath const& path) const {
  std::string const text = objectText(path);
  plan_.enter(HostOp::kGetObject, text);
  // A shared_ptr has to own the wrapper, because its getEntries() calls shared_from_this().
  return std::make_shared<FaultInjectingObject>(model_.getObject(path), text, plan_);
}
