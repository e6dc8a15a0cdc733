/*
 * Reads one parameter by nesting function objects: the visitor passes each entry on, the
 * name-value adapter splits it into parameters, and modelUtil::Value picks the match.
 */
#include "model/lookupParameterValue.h"

#include "model/AcceptAny.h"
#include "model/Applyable.h"
#include "model/ParameterNameValueFunction.h"
#include "model/StateApplyable.h"
#include "model/visitObject.h"

void lookupParameterValue(IModelData const& data, ObjectPath const& object,
                          modelUtil::Value const& value) {
  using Entry = ModelEntryT<ParameterValue>;
  using Visitor = StateApplyable<ParameterNameValueFunction<modelUtil::Value>, kOwnEntrySelector,
                                 AcceptAny<Entry>>;
  // The adapter stores a copy of `value`, but the copied `target` pointer still writes to the
  // caller's variable.
  visitObject(data, object,
              Applyable<Entry>(Visitor(ParameterNameValueFunction<modelUtil::Value>(value),
                                       AcceptAny<Entry>())));
}
