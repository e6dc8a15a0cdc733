#ifndef VORN_CONFORMANCE_TAPE_JSON_H_
#define VORN_CONFORMANCE_TAPE_JSON_H_

#include <string>
#include <vector>

#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "model/ModelEntryT.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"

class CallbackAgent;

// The JSON texts in which the decorators record the arguments and results
// of host calls: each the one-line text of a shape of formats/JsonShapes.h,
// whose writers decide every rule (docs/tape.md). Each function throws
// std::bad_alloc only.

// A text: a JSON string, or {"bytes": HEX} when it is not valid UTF-8.
std::string jsonString(std::string const& text);

// A path by its levels and rootText.
std::string jsonPath(ObjectPath const& path);

// {"object": PATH, "parameter": TEXT}.
std::string jsonParameter(ParameterPath const& parameter);

// {"type": TEXT, "name": TEXT}.
std::string jsonNode(NodeInfo const& node);

// An array of `write(item)` for each of `items`, in their order.
template <class Items, class Write>
std::string jsonArray(Items const& items, Write const& write) {
  std::string text = "[";
  for (auto const& item : items)
    text += (text.size() > 1 ? "," : "") + write(item);
  return text + "]";
}

// An array of texts, in order.
std::string jsonStrings(std::vector<std::string> const& texts);

// {"kind": KIND, "value": VALUE}.
std::string jsonValue(ParameterValue const& value);

// {"path": PATH, "parameters": [{"name": TEXT, "kind": KIND, "value": VALUE},
// ...]}.
std::string jsonEntry(ModelEntryT<ParameterValue> const& entry);

// {"name": TEXT, "patterns": [PATH, ...], "types": [TEXT, ...]}.
std::string jsonCallback(CallbackAgent const& callback);

#endif  // VORN_CONFORMANCE_TAPE_JSON_H_
