#ifndef VORN_INMEMORY_EXPRESSION_NODE_SOURCE_H_
#define VORN_INMEMORY_EXPRESSION_NODE_SOURCE_H_

#include <cstdint>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/IModelData.h"
#include "host/IUpdateable.h"
#include "host/IUpdateableObjectSource.h"
#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "inmemory/ChunkedStore.h"
#include "inmemory/ExpressionNode.h"
#include "inmemory/FlatHashIndex.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"

/// The model's source of "EXRF" nodes: one node for each parameter that
/// holds an expression, and for each parameter that an expression reads
/// (held in the model or not, with an expression or not), named by
/// ParameterPath::str(). The source learns of parameters through refresh(),
/// which the host calls for every parameter it writes, and of what
/// expressions read through setReads(); it reads their values from the model
/// data it was made with, which must outlive it. It keeps its nodes in a
/// ChunkedStore and finds one by the hash of its name in a flat index
/// (FlatHashIndex); a node holds its name and the nodes it reads.
class ExpressionNodeSource final : public IUpdateableObjectSource {
 public:
  explicit ExpressionNodeSource(IModelData const& model) : model_(model) {}

  ExpressionNodeSource(ExpressionNodeSource const&) = delete;
  ExpressionNodeSource& operator=(ExpressionNodeSource const&) = delete;

  /// Brings the node of `parameter` in line with the model: makes it when the
  /// parameter holds an expression and has no node, drops it when the
  /// parameter holds none (or no longer exists). Dropping destroys the node,
  /// so a pointer to it is valid until the next refresh of its parameter.
  /// Returns whether the node came or went. Throws what reading the model
  /// throws, and std::bad_alloc, and then leaves the nodes as they were.
  bool refresh(ParameterPath const& parameter);

  /// Like refresh(), for the parameter `name` of `object`, by a host that has
  /// just written `value` there and so knows what the model holds: the same
  /// test of the value, without a visit of the model.
  /// REQUIRES: `value` is the parameter's value in the model.
  bool refresh(ObjectPath const& object, std::string const& name, ParameterValue const& value);

  /// Makes `reads` the parameters that the expression of `parameter` reads
  /// (none when empty), in place of those it read before: the node of
  /// `parameter` depends on theirs from then on. A parameter that no
  /// expression reads any more and that holds none loses its node; one
  /// read now gets a node. Returns whether a node came or went. Throws
  /// std::bad_alloc, and then may have left some of the nodes read before or
  /// now as they were. An empty `reads` for a parameter that read nothing
  /// allocates nothing.
  bool setReads(ParameterPath const& parameter, std::vector<ParameterPath> const& reads);

  /// Whether the expression of `parameter` reads any parameter, and
  /// whether any expression does.
  bool reads(ParameterPath const& parameter) const;
  bool hasReads() const { return !reads_.empty(); }

  /// The node of type "EXRF" named info.name(), or null. The source keeps
  /// ownership.
  IUpdateable* createUpdateableObject(NodeInfo const& info) override;

 private:
  /// Makes or drops the node named `name` as `held` says, or as the
  /// expressions that read it say.
  bool update(std::string name, bool held);

  /// The node named `name`, whose hash is `hash`, or null.
  ExpressionNode* find(std::uint64_t hash, std::string const& name) const;

  IModelData const& model_;
  /// What each expression reads, by its parameter's name; only those that
  /// read something.
  std::unordered_map<std::string, std::vector<ParameterPath>> reads_;
  /// How many expressions read each parameter, by its name; only those read.
  std::unordered_map<std::string, std::size_t> readers_;
  ChunkedStore<ExpressionNode> nodes_;
  /// The nodes by the FNV-1a hash of their names.
  FlatHashIndex<ExpressionNode*, nullptr> index_;
};

#endif  // VORN_INMEMORY_EXPRESSION_NODE_SOURCE_H_
