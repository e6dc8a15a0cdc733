#ifndef VORN_MODEL_HAS_EXPRESSION_H_
#define VORN_MODEL_HAS_EXPRESSION_H_

#include "model/ParameterValue.h"

// Whether `value` holds an expression: a real, integer or logical parameter
// that holds Expression, or a real triplet or a real, integer or logical list
// with an element that does. String kinds never do. Only the alternative held
// counts, never an expression's text. Lists are scanned from the first element
// and the scan stops at the first expression. Never throws.
bool hasExpression(ParameterValue const& value);

#endif  // VORN_MODEL_HAS_EXPRESSION_H_
