/*
 * Passes object requests on to the host's model data and, while the monitor watches, wraps each
 * answer so that its entries are checked too. The watched path first tests the model data itself,
 * then makes the call under a RunningCall, then judges the answer. An idle monitor leaves the
 * plug-in with the host's own object, unwrapped.
 */
#include "conformance/CheckingModelData.h"

#include <string>
#include <utility>

#include "conformance/CheckingObject.h"
#include "conformance/addressSanitizer.h"
#include "conformance/tapeJson.h"
#include "formats/JsonShapes.h"
#include "formats/TapeArguments.h"
#include "formats/TapeOperation.h"

std::shared_ptr<IModelObject> CheckingModelData::getObject(ObjectPath const& path) const {
  if (!monitor_.watching())
    return inner_.getObject(path);
  return watchedGetObject(path);
}

std::shared_ptr<IModelObject> CheckingModelData::watchedGetObject(ObjectPath const& path) const {
  std::string const call = "IModelData::getObject(\"" + path.str() + "\")";
  if (monitor_.checking() && addressSanitizerMarksFreed(&inner_)) {
    monitor_.breach(
        "the model data handed to an agent stays alive while the nodes made with it are in use: " +
        call + " came through model data the host had freed");
    monitor_.throwIfBreached();
  }
  // The block ends the running call before the answer is judged, so a throw for an empty pointer
  // comes after the call is closed.
  std::shared_ptr<IModelObject> object;
  {
    HostCallMonitor::RunningCall running(monitor_, HostCallMonitor::Caller::kPlugin, call,
                                         tapeOperationName(TapeOperation::kGetObject),
                                         jsonText(pathArguments(path)));
    object = running.run(
        [&] { return inner_.getObject(path); },
        [](std::shared_ptr<IModelObject> const& given) { return given ? "{}" : "null"; });
  }
  if (!object) {
    monitor_.breach("getObject never returns an empty pointer: " + call + " returned one");
    monitor_.throwIfBreached();
    // Reached when throwIfBreached() returns; a CheckingObject around an empty pointer would look
    // like a usable object.
    return object;
  }
  return std::make_shared<CheckingObject>(std::move(object), path, monitor_);
}
