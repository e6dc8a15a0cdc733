/*
 * Filters model changes by aspect, so a subclass's doExecute() runs at most once per change,
 * however many parameters match.
 */
#include "host/AspectMatchedAgent.h"

namespace {

bool concerns(ModelAspect const& aspect, IModelChange const& change) {
  // Tested before the loop because a change with no changed parameters would otherwise be rejected
  // even for a whole-model aspect.
  if (aspect.isAll())
    return true;
  for (ParameterPath const& parameter : change.changedParameters()) {
    if (aspect.covers(parameter.getObjectPath().type()))
      return true;
  }
  return false;
}

}  // namespace

void AspectMatchedAgent::execute(IModelData const& data, IModel& model,
                                 IModelChange const& change) {
  if (concerns(aspect(), change))
    doExecute(data, model, change);
}
