#ifndef VORN_EXAMPLES_MINIMAL_HOST_PLANT_MODEL_H_
#define VORN_EXAMPLES_MINIMAL_HOST_PLANT_MODEL_H_

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/IModel.h"
#include "host/IModelData.h"
#include "host/ParameterPath.h"
#include "model/ModelEntryT.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"

// The minimal host's model, readable (IModelData) and writable (IModel):
// objects by path, each with its parameters, kept
// in one place for the host's whole life. It is the one IModelData the host
// hands the agent with every change, since the agent's nodes keep the model
// data they were made with and read through it later.
//
// getObject() answers every path: a path that names no object gets an object
// with an empty entry, never an empty pointer. Selector 0 presents the
// object's own entry, selector 3 the entries of the objects directly below
// it; other selectors present nothing.
class PlantModel : public IModelData, public IModel {
 public:
  // Sets `parameter` to `value`, adding its object and the objects above it
  // when they are missing.
  void setParameter(ParameterPath const& parameter, ParameterValue const& value) override;
  // Removes `parameter`; does nothing when there is no such parameter.
  void removeParameter(ParameterPath const& parameter) override;

  std::shared_ptr<IModelObject> getObject(ObjectPath const& path) const override;

 private:
  // The index of the object at `path`, added with the objects above it when
  // missing.
  std::size_t addObject(ObjectPath const& path);
  // The objects directly below `path`, in the order they were added.
  std::vector<ModelEntryT<ParameterValue>> entriesBelow(ObjectPath const& path) const;

  std::vector<ModelEntryT<ParameterValue>> objects_;  // in the order added
  std::map<std::string, std::size_t> indexByPath_;    // path text to index
};

#endif  // VORN_EXAMPLES_MINIMAL_HOST_PLANT_MODEL_H_
