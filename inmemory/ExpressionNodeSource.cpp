#include "inmemory/ExpressionNodeSource.h"

#include <memory>
#include <string>
#include <utility>

#include "host/NodeTypes.h"
#include "model/fnv1a.h"
#include "model/hasExpression.h"
#include "model/parameterHoldsExpression.h"

ExpressionNodeSource::~ExpressionNodeSource() {
  nodes_.forEach([](ExpressionNode& node) { delete &node; });
}

bool ExpressionNodeSource::refresh(ParameterPath const& parameter) {
  return update(parameter.str(), parameterHoldsExpression(model_, parameter.getObjectPath(),
                                                          parameter.getName()));
}

bool ExpressionNodeSource::refresh(ObjectPath const& object, std::string const& name,
                                   ParameterValue const& value) {
  return update(ParameterPath::str(object, name), hasExpression(value));
}

bool ExpressionNodeSource::update(std::string name, bool held) {
  std::uint64_t const hash = fnv1a::append(fnv1a::kOffsetBasis, name);
  ExpressionNode* const found = find(hash, name);
  if (held == (found != nullptr))
    return false;
  if (found) {
    nodes_.erase(hash, found);
    delete found;
    return true;
  }
  auto node = std::make_unique<ExpressionNode>(std::move(name));
  nodes_.insert(hash, node.get());
  node.release();
  return true;
}

ExpressionNode* ExpressionNodeSource::find(std::uint64_t hash, std::string const& name) const {
  return nodes_.find(hash, [&name](ExpressionNode const& node) { return node.name() == name; });
}

IUpdateable* ExpressionNodeSource::createUpdateableObject(NodeInfo const& info) {
  if (info.type() != kExpressionNodeType)
    return nullptr;
  return find(fnv1a::append(fnv1a::kOffsetBasis, info.name()), info.name());
}
