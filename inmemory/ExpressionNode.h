#ifndef VORN_INMEMORY_EXPRESSION_NODE_H_
#define VORN_INMEMORY_EXPRESSION_NODE_H_

#include <string>
#include <utility>
#include <vector>

#include "host/IUpdateable.h"
#include "host/IUpdateableInfoCollector.h"
#include "host/NodeInfo.h"
#include "host/UpdateStatus.h"

/// The "EXRF" node of one model parameter that holds an expression, or that
/// an expression reads. The in-memory model keeps the value and does not
/// evaluate expressions, so the node has nothing to bring up to date; it
/// depends on the parameters its expression reads, as the host was told
/// them (see ExpressionNodeSource::setReads()).
class ExpressionNode final : public IUpdateable {
 public:
  /// The node named `name`, the parameter's ParameterPath::str(), reading
  /// `reads` ("EXRF" nodes). Throws std::bad_alloc.
  explicit ExpressionNode(std::string name, std::vector<NodeInfo> reads = {})
      : name_(std::move(name)), reads_(std::move(reads)) {}

  /// Code 1 with an empty message; changes nothing.
  UpdateStatus update() override;

  /// The "EXRF" nodes of the parameters the expression reads, in the order
  /// given; none for a parameter that holds no expression.
  std::vector<NodeInfo> findParents() const override;

  /// Reports nothing.
  void collect(IUpdateableInfoCollector& collector) override;

  /// "expression parameter " and the parameter's node name.
  std::string debugInfo() const override;

  std::string const& name() const { return name_; }

  /// Makes `reads` the nodes the expression reads. Cannot fail.
  void setReads(std::vector<NodeInfo> reads) noexcept { reads_ = std::move(reads); }

 private:
  std::string name_;
  std::vector<NodeInfo> reads_;
};

#endif  // VORN_INMEMORY_EXPRESSION_NODE_H_
