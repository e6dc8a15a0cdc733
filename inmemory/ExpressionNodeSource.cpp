#include "inmemory/ExpressionNodeSource.h"

#include <string>
#include <utility>

#include "host/NodeTypes.h"
#include "model/hasExpression.h"
#include "model/parameterHoldsExpression.h"

bool ExpressionNodeSource::refresh(ParameterPath const& parameter) {
  return update(parameter,
                parameterHoldsExpression(model_, parameter.getObjectPath(), parameter.getName()));
}

bool ExpressionNodeSource::refresh(ParameterPath const& parameter, ParameterValue const& value) {
  return update(parameter, hasExpression(value));
}

bool ExpressionNodeSource::update(ParameterPath const& parameter, bool held) {
  std::string name = parameter.str();
  if (!held)
    return nodes_.erase(name) != 0;
  if (nodes_.count(name) != 0)
    return false;
  nodes_.emplace(std::move(name), std::make_unique<ExpressionNode>(parameter));
  return true;
}

IUpdateable* ExpressionNodeSource::createUpdateableObject(NodeInfo const& info) {
  if (info.type() != kExpressionNodeType)
    return nullptr;
  auto const found = nodes_.find(info.name());
  return found == nodes_.end() ? nullptr : found->second.get();
}
