#ifndef VORN_INMEMORY_EXPRESSION_NODE_SOURCE_H_
#define VORN_INMEMORY_EXPRESSION_NODE_SOURCE_H_

#include <map>
#include <memory>
#include <string>

#include "host/IModelData.h"
#include "host/IUpdateable.h"
#include "host/IUpdateableObjectSource.h"
#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "inmemory/ExpressionNode.h"
#include "model/ParameterValue.h"

/// The model's source of "EXRF" nodes: one node for each parameter that
/// holds an expression, named by ParameterPath::str(). The source learns of
/// parameters through refresh(), which the host calls for every parameter it
/// writes; it reads their values from the model data it was made with, which
/// must outlive it.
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
  /// throws.
  bool refresh(ParameterPath const& parameter);

  /// Like refresh(parameter), for a host that has just written `value` to
  /// `parameter` and so knows what the model holds there: the same test of
  /// the value, without a visit of the model.
  /// REQUIRES: `value` is the parameter's value in the model.
  bool refresh(ParameterPath const& parameter, ParameterValue const& value);

  /// The node of type "EXRF" named info.name(), or null. The source keeps
  /// ownership.
  IUpdateable* createUpdateableObject(NodeInfo const& info) override;

 private:
  /// Makes or drops the node of `parameter` as `held` says.
  bool update(ParameterPath const& parameter, bool held);

  IModelData const& model_;
  std::map<std::string, std::unique_ptr<ExpressionNode>> nodes_;
};

#endif  // VORN_INMEMORY_EXPRESSION_NODE_SOURCE_H_
