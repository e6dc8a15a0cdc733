#include "model/visitObject.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "host/IModelEntries.h"
#include "host/IModelObject.h"

namespace {

[[noreturn]] void throwMissing(char const* what, ObjectPath const& object) {
  // The root's str() is empty, so "/" is put in its place to keep the message readable.
  std::string path = object.getLevels().empty() ? std::string(kRootPathText) : object.str();
  throw std::runtime_error(std::string("visitObject: the model returned no ") + what + " for " +
                           path);
}

}  // namespace

void visitObject(IModelData const& data, ObjectPath const& object,
                 Applyable<ModelEntryT<ParameterValue>> applyable) {
  std::shared_ptr<IModelObject> modelObject = data.getObject(object);
  if (!modelObject)
    throwMissing("object", object);
  std::shared_ptr<IModelEntries> entries = modelObject->getEntries();
  if (!entries)
    throwMissing("entries", object);
  // A copy, not a move: this one is held until the visit is over, whatever the
  // host does with the one it gets.
  // NOLINTNEXTLINE(performance-unnecessary-value-param)
  entries->apply(applyable);
}
