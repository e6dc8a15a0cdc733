/*
 * Turns JSON values of a tape into paths, nodes, parameter values and model entries. readEntry()
 * goes through readPath() and readValue(), which picks a reader by the value's kind. A list runs
 * the scalar reader over its elements, so an element takes the same forms as a value standing
 * alone. A failed check ends in wrong(), whose message quotes the JSON found, and readAt() in the
 * header puts the tape's name and line before it. No state is kept between calls.
 */
#include "tools/replay/tapeValues.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/Expression.h"
#include "model/IntegerListParameter.h"
#include "model/IntegerParameter.h"
#include "model/LogicalListParameter.h"
#include "model/LogicalParameter.h"
#include "model/PlainText.h"
#include "model/RealListParameter.h"
#include "model/RealParameter.h"
#include "model/RealTripletParameter.h"
#include "model/StringListParameter.h"
#include "model/StringParameter.h"
#include "model/Unset.h"

namespace {

using json = nlohmann::json;

// [[noreturn]] lets the readers below end in a call to this without a return of their own.
[[noreturn]] void wrong(std::string const& what, json const& value) {
  throw std::invalid_argument(what + ", not " + value.dump());
}

// The result refers to the string inside `value`, so it is valid only while that JSON value lives.
std::string const& text(json const& value, char const* what) {
  if (!value.is_string())
    wrong(std::string(what) + " is a string", value);
  return value.get_ref<std::string const&>();
}

// The text of {"expression": TEXT} or {"plainText": TEXT}, when `value` is
// that object.
bool marked(json const& value, char const* member, std::string* found) {
  // The size test makes a marker exclusive: {"expression": "a", "plainText": "b"} matches neither
  // marker and the reader refuses it.
  if (!value.is_object() || value.size() != 1 || !value.contains(member))
    return false;
  *found = text(value[member], member);
  return true;
}

RealParameter readReal(json const& value) {
  std::string found;
  if (value.is_null())
    return Unset();
  if (value.is_number())
    return value.get<double>();
  // JSON has no number for infinity or NaN, so a tape spells them as strings. Another bare string
  // falls through to wrong(), since text has to come marked as an expression or as plain text.
  if (value == "inf" || value == "-inf")
    return value == "inf" ? std::numeric_limits<double>::infinity()
                          : -std::numeric_limits<double>::infinity();
  if (value == "nan")
    return std::numeric_limits<double>::quiet_NaN();
  if (marked(value, "expression", &found))
    return Expression{found};
  if (marked(value, "plainText", &found))
    return PlainText{found};
  wrong("a real value is null, a number, \"inf\", \"-inf\", \"nan\" or an expression", value);
}

// Takes no plain text, unlike readReal(), and refuses a number written 3.0: the JSON library holds
// that as floating point, not as an integer.
IntegerParameter readInteger(json const& value) {
  std::string found;
  if (value.is_null())
    return Unset();
  if (value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
      value.get<long long>() <= std::numeric_limits<int>::max())
    return value.get<int>();
  if (marked(value, "expression", &found))
    return Expression{found};
  wrong("an integer value is null, an int or an expression", value);
}

LogicalParameter readLogical(json const& value) {
  std::string found;
  if (value.is_null())
    return Unset();
  if (value.is_boolean())
    return value.get<bool>();
  if (marked(value, "expression", &found))
    return Expression{found};
  wrong("a logical value is null, a logical or an expression", value);
}

StringParameter readString(json const& value) {
  if (value.is_null())
    return Unset();
  return StringParameter(text(value, "a string value"));
}

template <class Element, class Read>
std::vector<Element> readList(json const& value, Read read) {
  // A null inside the array becomes an unset element, but a null in place of the array is refused.
  if (!value.is_array())
    wrong("a list value is an array", value);
  std::vector<Element> list;
  for (json const& element : value)
    list.push_back(read(element));
  return list;
}

}  // namespace

ObjectPath readPath(json const& path) {
  return ObjectPath(text(path, "a path"));
}

ParameterPath readParameter(json const& parameter) {
  // The members are tested first because operator[] on a const JSON object must not be given a
  // missing key.
  if (!parameter.is_object() || !parameter.contains("object") || !parameter.contains("parameter"))
    wrong("a parameter is {\"object\", \"parameter\"}", parameter);
  return ParameterPath(readPath(parameter["object"]), text(parameter["parameter"], "a name"));
}

NodeInfo readNode(json const& node) {
  if (!node.is_object() || !node.contains("type") || !node.contains("name"))
    wrong("a node is {\"type\", \"name\"}", node);
  return NodeInfo(text(node["type"], "a node type"), text(node["name"], "a node name"));
}

ParameterValue readValue(json const& value) {
  if (!value.is_object() || !value.contains("kind") || !value.contains("value"))
    wrong("a value is {\"kind\", \"value\"}", value);
  std::string const& kind = text(value["kind"], "a kind");
  json const& held = value["value"];
  // The kind alone chooses the type, as the value cannot: a 2 fits both "Real" and "Integer", and
  // a null gives an unset parameter of whichever kind is named.
  if (kind == "Real")
    return readReal(held);
  if (kind == "Integer")
    return readInteger(held);
  if (kind == "Logical")
    return readLogical(held);
  if (kind == "String")
    return readString(held);
  if (kind == "RealTriplet")
    return RealTripletParameter{readList<RealParameter>(held, readReal)};
  if (kind == "RealList")
    return RealListParameter{readList<RealParameter>(held, readReal)};
  if (kind == "IntegerList")
    return IntegerListParameter{readList<IntegerParameter>(held, readInteger)};
  if (kind == "LogicalList")
    return LogicalListParameter{readList<LogicalParameter>(held, readLogical)};
  if (kind == "StringList")
    return StringListParameter{readList<StringParameter>(held, readString)};
  wrong("a kind is one of the nine parameter kinds", value["kind"]);
}

// One parameter that cannot be read throws away the whole entry; an empty "parameters" object
// gives an entry without parameters.
ModelEntryT<ParameterValue> readEntry(json const& entry) {
  if (!entry.is_object() || !entry.contains("path") || !entry.contains("parameters") ||
      !entry["parameters"].is_object())
    wrong("an entry is {\"path\", \"parameters\"}", entry);
  ModelEntryT<ParameterValue> read{readPath(entry["path"]), {}};
  for (auto const& parameter : entry["parameters"].items())
    read.parameters.emplace(parameter.key(), readValue(parameter.value()));
  return read;
}
