#ifndef VORN_MODEL_PARAMETER_HOLDS_EXPRESSION_H_
#define VORN_MODEL_PARAMETER_HOLDS_EXPRESSION_H_

#include <string>

#include "host/IModelData.h"
#include "model/ObjectPath.h"

// Whether the parameter `name` of the object at `object` holds an expression
// (hasExpression), with one visit of the object's own entry (selector 0).
// The parameter is found through the entry's map and tested where the host
// lends it, without a copy: testing the P parameters of one object costs
// P log P. When the host presents several entries the last one with the
// name decides; false when none has it. Throws what visitObject throws.
//
// The expression test of a named parameter for the agent's changed
// parameters and for the in-memory host's "EXRF" nodes.
bool parameterHoldsExpression(IModelData const& data, ObjectPath const& object,
                              std::string const& name);

#endif  // VORN_MODEL_PARAMETER_HOLDS_EXPRESSION_H_
