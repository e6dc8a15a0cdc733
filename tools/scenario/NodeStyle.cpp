/*
 * Chooses a node's drawing style by exact comparison of its type, with an unfilled fallback.
 */
#include "tools/scenario/NodeStyle.h"

#include "host/NodeTypes.h"

NodeStyle nodeStyle(std::string const& type) {
  if (type == kCallbackNodeType)
    return NodeStyle{"ellipse", "#dbe9f6"};
  if (type == kExpressionNodeType)
    return NodeStyle{"box", "#f6ecd5"};
  return NodeStyle{"plaintext", ""};
}
