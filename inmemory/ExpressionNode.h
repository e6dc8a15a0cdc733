#ifndef VORN_INMEMORY_EXPRESSION_NODE_H_
#define VORN_INMEMORY_EXPRESSION_NODE_H_

#include <string>
#include <utility>
#include <vector>

#include "host/IUpdateable.h"
#include "host/IUpdateableInfoCollector.h"
#include "host/NodeInfo.h"
#include "host/UpdateStatus.h"

/// The "EXRF" node of one model parameter that holds an expression. The
/// in-memory model keeps the value and does not evaluate expressions, so the
/// node depends on nothing and has nothing to bring up to date.
class ExpressionNode final : public IUpdateable {
 public:
  /// The node named `name`, the parameter's ParameterPath::str(). Throws
  /// std::bad_alloc.
  explicit ExpressionNode(std::string name) : name_(std::move(name)) {}

  /// Code 1 with an empty message; changes nothing.
  UpdateStatus update() override;

  /// No parents.
  std::vector<NodeInfo> findParents() const override;

  /// Reports nothing.
  void collect(IUpdateableInfoCollector& collector) override;

  /// "expression parameter " and the parameter's node name.
  std::string debugInfo() const override;

  std::string const& name() const { return name_; }

 private:
  std::string name_;
};

#endif  // VORN_INMEMORY_EXPRESSION_NODE_H_
