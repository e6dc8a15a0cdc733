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
// of host calls, as docs/tape.md describes them. Every text is written as a
// JSON string with its control characters, quotes and backslashes escaped;
// bytes that are not valid UTF-8 are written as U+FFFD. Each function
// throws std::bad_alloc only.

// `text` as a JSON string.
std::string jsonString(std::string const& text);

// A path as a JSON string: its text, "/" for the root.
std::string jsonPath(ObjectPath const& path);

// {"object": PATH, "parameter": NAME}.
std::string jsonParameter(ParameterPath const& parameter);

// {"type": TYPE, "name": NAME}.
std::string jsonNode(NodeInfo const& node);

// An array of `write(item)` for each of `items`, in their order.
template <class Items, class Write>
std::string jsonArray(Items const& items, Write const& write) {
  std::string text = "[";
  for (auto const& item : items)
    text += (text.size() > 1 ? "," : "") + write(item);
  return text + "]";
}

// An array of jsonString(), in order.
std::string jsonStrings(std::vector<std::string> const& texts);

// The name of `value`'s kind, as scenario files and tapes give it: "Real",
// "Integer", "Logical", "String", "RealTriplet", "RealList", "IntegerList",
// "LogicalList" or "StringList".
char const* kindName(ParameterValue const& value);

// {"kind": KIND, "value": VALUE} as in a scenario file: KIND is
// kindName(value); VALUE is null when unset, a
// number, a logical, a string, {"expression": TEXT}, {"plainText": TEXT}, or
// an array of those. A real that is not finite is written as the string
// "inf", "-inf" or "nan".
std::string jsonValue(ParameterValue const& value);

// {"path": PATH, "parameters": {NAME: jsonValue(), ...}}.
std::string jsonEntry(ModelEntryT<ParameterValue> const& entry);

// {"name": NAME, "patterns": [PATH, ...], "types": [TYPE, ...]}.
std::string jsonCallback(CallbackAgent const& callback);

#endif  // VORN_CONFORMANCE_TAPE_JSON_H_
