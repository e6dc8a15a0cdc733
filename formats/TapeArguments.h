#ifndef VORN_FORMATS_TAPE_ARGUMENTS_H_
#define VORN_FORMATS_TAPE_ARGUMENTS_H_

#include <string>

#include <nlohmann/json.hpp>

#include "host/ModelAspect.h"
#include "host/NodeInfo.h"
#include "model/ObjectPath.h"

// The arguments of the tape's calls that the replay asks again with (the
// table of docs/tape.md), each written once, for the decorators that record
// them and the replay that matches the plug-in's calls against them. Each
// throws std::bad_alloc only.

// {"path": PATH}: IModelData::getObject, IModelObject::getEntries.
nlohmann::json pathArguments(ObjectPath const& path);

// {"path": PATH, "selector": N}: IModelEntries::apply.
nlohmann::json applyArguments(ObjectPath const& path, int selector);

// {"aspect": TEXT}, or {"aspect": null} for the whole model: the pool's
// lists of names.
nlohmann::json aspectArguments(ModelAspect const& aspect);

// {"name": TEXT}: CallbackPool::getCallback.
nlohmann::json nameArguments(std::string const& name);

// {"nodeType": TEXT}: DependencyManager::registerObjectSource.
nlohmann::json nodeTypeArguments(std::string const& nodeType);

// {"node": NODE}: the host's calls of a node and of the node source.
nlohmann::json nodeArguments(NodeInfo const& node);

// {"existing": LOGICAL, "node": NODE}: INodeListener::nodeChanged.
nlohmann::json nodeChangedArguments(bool existing, NodeInfo const& node);

#endif  // VORN_FORMATS_TAPE_ARGUMENTS_H_
