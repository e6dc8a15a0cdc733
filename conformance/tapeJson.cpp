/*
 * Builds each text in two steps: a formats/JsonShapes.h function turns the argument into a shape,
 * and jsonText() writes it out, so no field name or escaping is decided here.
 */
#include "conformance/tapeJson.h"

#include "formats/JsonShapes.h"

std::string jsonString(std::string const& text) {
  return jsonText(textJson(text));
}

std::string jsonPath(ObjectPath const& path) {
  return jsonText(pathJson(path));
}

std::string jsonParameter(ParameterPath const& parameter) {
  return jsonText(parameterJson(parameter));
}

std::string jsonNode(NodeInfo const& node) {
  return jsonText(nodeJson(node));
}

// Hands over the whole list as one shape, whereas jsonArray() joins item texts already written.
std::string jsonStrings(std::vector<std::string> const& texts) {
  return jsonText(textsJson(texts));
}

std::string jsonValue(ParameterValue const& value) {
  return jsonText(valueJson(value));
}

std::string jsonEntry(ModelEntryT<ParameterValue> const& entry) {
  return jsonText(entryJson(entry));
}

std::string jsonCallback(CallbackAgent const& callback) {
  return jsonText(callbackJson(callback));
}
