/*
 * Keeps a node for each parameter that holds an expression or is read by one, and finds it by the
 * hash of its name. Both refresh() overloads and setReads() reach update(), which compares whether
 * a node should exist with whether the index finds one, and acts only on a difference. setReads()
 * first brings reads_ and readers_ up to date, because update() consults both.
 */
#include "inmemory/ExpressionNodeSource.h"

#include <string>
#include <utility>
#include <vector>

#include "host/NodeInfo.h"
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

namespace {

std::vector<NodeInfo> readNodes(std::vector<ParameterPath> const& reads) {
  std::vector<NodeInfo> nodes;
  nodes.reserve(reads.size());
  for (ParameterPath const& read : reads)
    nodes.emplace_back(kExpressionNodeType, read.str());
  return nodes;
}

}  // namespace

// A scenario without reads keeps both maps empty, and the lookups here cost
// it nothing.
bool ExpressionNodeSource::update(std::string name, bool held) {
  // A parameter without an expression keeps its node while readers_ still counts a reader of it.
  held = held || (!readers_.empty() && readers_.count(name) != 0);
  std::uint64_t const hash = fnv1a::append(fnv1a::kOffsetBasis, name);
  ExpressionNode* const found = find(hash, name);
  if (held == (found != nullptr))
    return false;
  if (found) {
    index_.erase(hash, found);
    nodes_.remove(*found);
    return true;
  }
  std::vector<NodeInfo> reads;
  // Reads set before the node existed wait in reads_, so a node made later still starts with its
  // parents.
  if (!reads_.empty()) {
    auto const known = reads_.find(name);
    if (known != reads_.end())
      reads = readNodes(known->second);
  }
  // Room first, so that entering the node made cannot fail.
  index_.reserve(index_.size() + 1);
  index_.insert(hash, &nodes_.add(std::move(name), std::move(reads)));
  return true;
}

bool ExpressionNodeSource::setReads(ParameterPath const& parameter,
                                    std::vector<ParameterPath> const& reads) {
  std::string const name = parameter.str();
  auto const before = reads_.find(name);
  if (before == reads_.end() && reads.empty())
    return false;
  std::vector<ParameterPath> const old =
      before == reads_.end() ? std::vector<ParameterPath>() : std::move(before->second);
  if (reads.empty())
    reads_.erase(name);
  else
    reads_[name] = reads;
  bool cameOrWent = false;
  // New reads are counted before old ones are taken off, so the count of a parameter in both lists
  // goes 1, 2, 1 and its entry stays.
  for (ParameterPath const& read : reads)
    ++readers_[read.str()];
  for (ParameterPath const& read : old) {
    auto const count = readers_.find(read.str());
    if (--count->second == 0)
      readers_.erase(count);
  }
  // The counts must be final here, since update() decides by them. refresh() stands left of || so
  // that it runs even when cameOrWent is already true.
  for (ParameterPath const& read : old)
    cameOrWent = refresh(read) || cameOrWent;
  for (ParameterPath const& read : reads)
    cameOrWent = refresh(read) || cameOrWent;
  // Looked up after the refreshes, which can make or drop this very node when an expression reads
  // its own parameter.
  std::uint64_t const hash = fnv1a::append(fnv1a::kOffsetBasis, name);
  if (ExpressionNode* const node = find(hash, name))
    node->setReads(readNodes(reads));
  return cameOrWent;
}

bool ExpressionNodeSource::reads(ParameterPath const& parameter) const {
  return !reads_.empty() && reads_.count(parameter.str()) != 0;
}

ExpressionNode* ExpressionNodeSource::find(std::uint64_t hash, std::string const& name) const {
  return index_.find(hash, [&name](ExpressionNode const* node) { return node->name() == name; });
}

IUpdateable* ExpressionNodeSource::createUpdateableObject(NodeInfo const& info) {
  if (info.type() != kExpressionNodeType)
    return nullptr;
  return find(fnv1a::append(fnv1a::kOffsetBasis, info.name()), info.name());
}
