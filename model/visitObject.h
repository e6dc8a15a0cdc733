#ifndef VORN_MODEL_VISIT_OBJECT_H_
#define VORN_MODEL_VISIT_OBJECT_H_

#include "host/IModelData.h"
#include "model/Applyable.h"
#include "model/ModelEntryT.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"

// Visits the object at `object`: asks `data` for the object, the object for
// its entries, and hands the entries a copy of `applyable`, which shares its
// visitor, holding both until the visit is over. Whatever the visitor writes is complete when this returns.
//
// Throws std::runtime_error, naming the path, when the host answers with an
// empty object or an empty entries pointer. Exceptions from the host and the
// visitor pass unchanged; what the visitor wrote before stays written.
void visitObject(IModelData const& data, ObjectPath const& object,
                 Applyable<ModelEntryT<ParameterValue>> applyable);

#endif  // VORN_MODEL_VISIT_OBJECT_H_
