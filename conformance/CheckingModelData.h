#ifndef VORN_CONFORMANCE_CHECKING_MODEL_DATA_H_
#define VORN_CONFORMANCE_CHECKING_MODEL_DATA_H_

#include <memory>

#include "conformance/HostCallMonitor.h"
#include "host/IModelData.h"
#include "host/IModelObject.h"
#include "model/ObjectPath.h"

// Model data that passes every getObject() on to a host's model data and
// checks the host's promises on the way: the object is never empty, and the
// objects it hands out are CheckingObjects, which check and record their
// entries. Records every getObject() when the monitor records.
//
// An empty object is recorded as a breach in `monitor`, and then, since the
// plug-in would use it without a test, getObject() throws HostPromiseBreach
// (with the checks off, the plug-in gets the empty pointer). So is a call
// through the host's model data once the host has freed it, which a node of
// the plug-in makes when the host frees the model data before the nodes made
// with it read it: that is seen only in a process that runs with
// AddressSanitizer, since nothing else tells freed memory from live (without
// it the call reaches the freed model data, and the process most likely
// dies there). When the monitor watches nothing, getObject() is the host's.
class CheckingModelData : public IModelData {
 public:
  // REQUIRES: `monitor` outlives this model data and every object it hands
  // out; `inner` does too, which is checked as far as it can be.
  CheckingModelData(IModelData const& inner, HostCallMonitor& monitor)
      : inner_(inner), monitor_(monitor) {}

  std::shared_ptr<IModelObject> getObject(ObjectPath const& path) const override;

 private:
  /// getObject() while the monitor watches. Kept out of line, so that the
  /// idle forward, which every visit of the plug-in makes, needs no frame.
  [[gnu::noinline]] std::shared_ptr<IModelObject> watchedGetObject(ObjectPath const& path) const;

  IModelData const& inner_;
  HostCallMonitor& monitor_;
};

#endif  // VORN_CONFORMANCE_CHECKING_MODEL_DATA_H_
