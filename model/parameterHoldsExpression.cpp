#include "model/parameterHoldsExpression.h"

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
// expression; an entry without the name leaves *held as it was.
class NamedParameterTest {
 public:
  NamedParameterTest(std::string const& name, bool* held) : name_(name), held_(held) {}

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

bool parameterHoldsExpression(IModelData const& data, ObjectPath const& object,
                              std::string const& name) {
  using Visitor = StateApplyable<NamedParameterTest, kOwnEntrySelector, AcceptAny<Entry>>;
  bool held = false;
  visitObject(data, object,
              Applyable<Entry>(Visitor(NamedParameterTest(name, &held), AcceptAny<Entry>())));
  return held;
}
