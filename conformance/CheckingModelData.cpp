/*
 * Forwards a request for a model object and, while the monitor watches, wraps the answer in a new
 * CheckingObject, so that the checks carry on into its entries.
 */
#include "conformance/CheckingModelData.h"

#include <string>
#include <utility>

#include "conformance/CheckingObject.h"
#include "conformance/tapeJson.h"

std::shared_ptr<IModelObject> CheckingModelData::getObject(ObjectPath const& path) const {
  if (!monitor_.watching())
    return inner_.getObject(path);
  return watchedGetObject(path);
}

std::shared_ptr<IModelObject> CheckingModelData::watchedGetObject(ObjectPath const& path) const {
  std::string const call = "IModelData::getObject(\"" + path.str() + "\")";
  // Declared outside the block, whose end also ends the call: the monitor no longer counts it as
  // running when the answer is judged.
  std::shared_ptr<IModelObject> object;
  {
    HostCallMonitor::RunningCall running(monitor_, HostCallMonitor::Caller::kPlugin, call,
                                         "IModelData::getObject",
                                         "{\"path\":" + jsonPath(path) + "}");
    object = running.run(
        [&] { return inner_.getObject(path); },
        [](std::shared_ptr<IModelObject> const& given) { return given ? "{}" : "null"; });
  }
  if (!object) {
    monitor_.breach("getObject never returns an empty pointer: " + call + " returned one");
    monitor_.throwIfBreached();
    return object;
  }
  return std::make_shared<CheckingObject>(std::move(object), path, monitor_);
}
