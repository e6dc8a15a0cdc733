#include "inmemory/ExpressionNodeSource.h"

#include "host/NodeTypes.h"
#include "model/ParameterValue.h"
#include "model/Value.h"
#include "model/hasExpression.h"
#include "model/lookupParameterValue.h"

void ExpressionNodeSource::refresh(ParameterPath const& parameter) {
  ParameterValue value;
  lookupParameterValue(model_, parameter.getObjectPath(),
                       modelUtil::Value{parameter.getName(), &value});
  std::string name = parameter.str();
  if (!hasExpression(value)) {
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
