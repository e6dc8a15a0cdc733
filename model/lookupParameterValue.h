#ifndef VORN_MODEL_LOOKUP_PARAMETER_VALUE_H_
#define VORN_MODEL_LOOKUP_PARAMETER_VALUE_H_

#include "host/IModelData.h"
#include "model/ObjectPath.h"
#include "model/Value.h"

// Reads the parameter named value.name of the object at `object` into
// *value.target, with one visit of the object's own entry (selector 0). The
// whole parameter table is walked. When the entry has no parameter of that
// name, *value.target is left as it was, so the caller sets it beforehand.
// Throws what visitObject throws.
//
// The model library's lookup of one parameter's value, for hosts and their
// tests (tests/model). The library's own code reads no values: it only asks
// whether a parameter holds an expression (parameterHoldsExpression).
void lookupParameterValue(IModelData const& data, ObjectPath const& object,
                          modelUtil::Value const& value);

#endif  // VORN_MODEL_LOOKUP_PARAMETER_VALUE_H_
