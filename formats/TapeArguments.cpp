/*
 * Builds the JSON argument objects of tape calls. The outer braces hold pairs led by a string,
 * which nlohmann::json makes an object, not an array.
 */
#include "formats/TapeArguments.h"

#include "formats/JsonShapes.h"

using json = nlohmann::json;

json pathArguments(ObjectPath const& path) {
  return {{"path", pathJson(path)}};
}

// Extends pathArguments, so "path" is written alike in both.
json applyArguments(ObjectPath const& path, int selector) {
  json arguments = pathArguments(path);
  arguments["selector"] = selector;
  return arguments;
}

json aspectArguments(ModelAspect const& aspect) {
  // type() is asked only of a typed aspect.
  return {{"aspect", aspect.isTyped() ? textJson(aspect.type()) : json(nullptr)}};
}

json nameArguments(std::string const& name) {
  return {{"name", textJson(name)}};
}

json nodeTypeArguments(std::string const& nodeType) {
  return {{"nodeType", textJson(nodeType)}};
}

json nodeArguments(NodeInfo const& node) {
  return {{"node", nodeJson(node)}};
}

json nodeChangedArguments(bool existing, NodeInfo const& node) {
  return {{"existing", existing}, {"node", nodeJson(node)}};
}
