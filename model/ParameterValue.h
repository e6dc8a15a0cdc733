#ifndef VORN_MODEL_PARAMETER_VALUE_H_
#define VORN_MODEL_PARAMETER_VALUE_H_

#include <boost/variant.hpp>

#include "model/IntegerListParameter.h"
#include "model/IntegerParameter.h"
#include "model/LogicalListParameter.h"
#include "model/LogicalParameter.h"
#include "model/RealListParameter.h"
#include "model/RealParameter.h"
#include "model/RealTripletParameter.h"
#include "model/StringListParameter.h"
#include "model/StringParameter.h"

// The typed value of one model parameter: one of the nine parameter kinds, at
// indexes 0 to 8 in this order. Default-constructed, it holds a RealParameter
// that holds Unset. Values are plain: copies share no storage.
using ParameterValue =
    boost::variant<RealParameter, IntegerParameter, LogicalParameter, StringParameter,
                   RealTripletParameter, RealListParameter, IntegerListParameter,
                   LogicalListParameter, StringListParameter>;

#endif  // VORN_MODEL_PARAMETER_VALUE_H_
