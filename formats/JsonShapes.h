#ifndef VORN_FORMATS_JSON_SHAPES_H_
#define VORN_FORMATS_JSON_SHAPES_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "model/ModelEntryT.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"

class CallbackAgent;

// The JSON shapes in which tapes and scenario files hold texts, paths,
// parameters, nodes, values, entries and callbacks: one writer and one
// reader for each, the reader the exact inverse of the writer, so that every
// value written reads back equal in every byte (docs/tape.md gives the
// shapes). The writers throw std::bad_alloc only; the readers throw
// std::invalid_argument, saying what is wrong, for JSON that is not of the
// shape, and std::bad_alloc.

// A text: a JSON string when it is valid UTF-8, otherwise {"bytes": HEX},
// HEX being two lowercase hexadecimal digits for each byte, so that every
// byte reads back.
nlohmann::json textJson(std::string const& text);
std::string readText(nlohmann::json const& json);

// The text whose bytes `hex` gives as {"bytes": HEX} holds them; none when
// `hex` is not pairs of lowercase hexadecimal digits or the text is valid
// UTF-8 (which is always written as a string, so each text has one form).
std::optional<std::string> textOfBytes(std::string_view hex);

// An array of textJson(), in order.
nlohmann::json textsJson(std::vector<std::string> const& texts);
std::vector<std::string> readTexts(nlohmann::json const& json);

// A path by its levels and rootText: {"levels": [[FIRST, SECOND], ...],
// "rootText": TEXT}, each a text; "rootText" is left out when it is empty.
// Unlike the text form, this holds every path a host can build: a last level
// with both texts empty, a "/" or ":" inside a level's texts, a rootText.
nlohmann::json pathJson(ObjectPath const& path);
ObjectPath readPath(nlohmann::json const& json);

// {"object": PATH, "parameter": TEXT}.
nlohmann::json parameterJson(ParameterPath const& parameter);
ParameterPath readParameter(nlohmann::json const& json);

// {"type": TEXT, "name": TEXT}.
nlohmann::json nodeJson(NodeInfo const& node);
NodeInfo readNode(nlohmann::json const& json);

// A value's held alternative, the "value" of the value's shape: null when
// unset; a number; true or false; a text; {"expression": TEXT};
// {"plainText": TEXT}; or an array of those for a triplet or a list. A real
// that is not finite is the string "inf", "-inf" or "nan", which JSON has no
// number for.
nlohmann::json heldJson(ParameterValue const& value);

// The real that the text "inf", "-inf" or "nan" stands for as a real's
// value; none for any other text.
std::optional<double> nonFiniteReal(std::string_view text);

// {"kind": KIND, "value": heldJson()}, KIND being kindName() of the value.
nlohmann::json valueJson(ParameterValue const& value);

// The value whose kind is `kind` (a kind's name) and whose held alternative
// is `held`, as heldJson() writes it. A real triplet holds exactly 3 values.
ParameterValue readHeld(std::string const& kind, nlohmann::json const& held);

// readHeld() of the "kind" and "value" members of `json`.
ParameterValue readValue(nlohmann::json const& json);

// {"path": PATH, "parameters": [{"name": TEXT, "kind": KIND, "value": ...},
// ...]}, the parameters in the entry's order; a name is a text like any
// other, so it need not be a JSON object's member name.
nlohmann::json entryJson(ModelEntryT<ParameterValue> const& entry);
ModelEntryT<ParameterValue> readEntry(nlohmann::json const& json);

// {"name": TEXT, "patterns": [PATH, ...], "types": [TEXT, ...]}.
nlohmann::json callbackJson(CallbackAgent const& callback);

// What callbackJson() holds, read back.
struct CallbackRecord {
  std::string name;
  std::vector<ObjectPath> patterns;
  std::vector<std::string> types;
};
CallbackRecord readCallback(nlohmann::json const& json);

// The one way JSON is written: the JSON library's, with every character
// that is not printable ASCII escaped (control characters, DEL, and
// everything past U+007F as \uXXXX), so that no control character reaches a
// file or a terminal. `indent` as the library's dump() takes it: -1 for one
// line.
std::string jsonText(nlohmann::json const& json, int indent = -1);

#endif  // VORN_FORMATS_JSON_SHAPES_H_
