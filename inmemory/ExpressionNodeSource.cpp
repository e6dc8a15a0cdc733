/*
 * Keeps a node for each parameter last refreshed as holding an expression. Both refresh() forms
 * reduce to update(), which adds or removes the node; nodes_ stores it and index_ finds it by the
 * hash of its name.
 */
#include "inmemory/ExpressionNodeSource.h"

#include <string>
#include <utility>

#include "host/NodeTypes.h"
#include "model/fnv1a.h"
#include "model/hasExpression.h"
#include "model/parameterHoldsExpression.h"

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
  // Held with a node, or not held without one: nothing changes.
  if (held == (found != nullptr))
    return false;
  if (found) {
    // The index entry goes first, while the node it points to still exists.
    index_.erase(hash, found);
    nodes_.remove(*found);
    return true;
  }
  // Room first, so that entering the node made cannot fail.
  index_.reserve(index_.size() + 1);
  // The hash was taken above, before the name is moved from.
  index_.insert(hash, &nodes_.add(std::move(name)));
  return true;
}

ExpressionNode* ExpressionNodeSource::find(std::uint64_t hash, std::string const& name) const {
  // Different names can share a hash, so the name itself decides.
  return index_.find(hash, [&name](ExpressionNode const* node) { return node->name() == name; });
}

IUpdateable* ExpressionNodeSource::createUpdateableObject(NodeInfo const& info) {
  if (info.type() != kExpressionNodeType)
    return nullptr;
  return find(fnv1a::append(fnv1a::kOffsetBasis, info.name()), info.name());
}
