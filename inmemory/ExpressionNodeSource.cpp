#include "inmemory/ExpressionNodeSource.h"

#include "host/NodeTypes.h"
#include "model/AcceptAny.h"
#include "model/Applyable.h"
#include "model/ModelEntryT.h"
#include "model/ParameterValue.h"
#include "model/StateApplyable.h"
#include "model/hasExpression.h"
#include "model/visitObject.h"

namespace {

using Entry = ModelEntryT<ParameterValue>;

// Sets *held to whether the presented entry's parameter `name` holds an
// expression, finding it through the entry's map: refreshing the P
// parameters of one object then costs P log P, not P^2. An entry without
// the name leaves *held as it was.
class HoldsExpression {
 public:
  HoldsExpression(std::string const& parameterName, bool* result)
      : name_(parameterName), held_(result) {}

  void operator()(Entry const& entry) const {
    auto const parameter = entry.parameters.find(name_);
    if (parameter != entry.parameters.end())
      *held_ = hasExpression(parameter->second);
  }

 private:
  std::string const& name_;
  bool* held_;
};

}  // namespace

bool ExpressionNodeSource::refresh(ParameterPath const& parameter) {
  using Visitor = StateApplyable<HoldsExpression, kOwnEntrySelector, AcceptAny<Entry>>;
  bool held = false;
  visitObject(
      model_, parameter.getObjectPath(),
      Applyable<Entry>(Visitor(HoldsExpression(parameter.getName(), &held), AcceptAny<Entry>())));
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
