#ifndef VORN_MODEL_MODEL_ENTRY_T_H_
#define VORN_MODEL_MODEL_ENTRY_T_H_

#include <map>
#include <string>

#include "model/ObjectPath.h"

// One model object as the host presents it to a visitor: its path and its
// parameters keyed by name, each name at most once. Visitors read an entry
// and never change it.
template <class Value>
struct ModelEntryT {
  ObjectPath path;
  std::map<std::string, Value> parameters;
};

#endif  // VORN_MODEL_MODEL_ENTRY_T_H_
