#include "conformance/CheckingModelData.h"

#include <string>
#include <utility>

#include "conformance/CheckingObject.h"

std::shared_ptr<IModelObject> CheckingModelData::getObject(ObjectPath const& path) const {
  std::string const call = "IModelData::getObject(\"" + path.str() + "\")";
  std::shared_ptr<IModelObject> object;
  {
    HostCallMonitor::RunningCall const running(monitor_, HostCallMonitor::Caller::kPlugin, call);
    object = inner_.getObject(path);
  }
  if (!object) {
    monitor_.breach("getObject never returns an empty pointer: " + call + " returned one");
    monitor_.throwIfBreached();
  }
  return std::make_shared<CheckingObject>(std::move(object), path, monitor_);
}
