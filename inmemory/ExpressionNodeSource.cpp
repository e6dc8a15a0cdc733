#include "inmemory/ExpressionNodeSource.h"

#include <string>
#include <utility>

#include "host/NodeTypes.h"
#include "model/parameterHoldsExpression.h"

void ExpressionNodeSource::refresh(ParameterPath const& parameter) {
  bool const held =
      parameterHoldsExpression(model_, parameter.getObjectPath(), parameter.getName());
  std::string name = parameter.str();
  if (!held) {
    nodes_.erase(name);
  } else if (nodes_.count(name) == 0) {
    nodes_.emplace(std::move(name), std::make_unique<ExpressionNode>(parameter));
  }
}

IUpdateable* ExpressionNodeSource::createUpdateableObject(NodeInfo const& info) {
  if (info.type() != kExpressionNodeType)
    return nullptr;
  auto const found = nodes_.find(info.name());
  return found == nodes_.end() ? nullptr : found->second.get();
}
