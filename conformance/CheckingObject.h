#ifndef VORN_CONFORMANCE_CHECKING_OBJECT_H_
#define VORN_CONFORMANCE_CHECKING_OBJECT_H_

#include <memory>
#include <string>
#include <utility>

#include "conformance/HostCallMonitor.h"
#include "host/IModelEntries.h"
#include "host/IModelObject.h"
#include "model/Applyable.h"
#include "model/ModelEntryT.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"

// A model object, and its entries, that pass the plug-in's calls on to a
// host's object and check the host's promises on the way:
//
//  - getEntries() never gives an empty pointer;
//  - apply() hands the host a lent visitor instead of the plug-in's own: the
//    host must present every entry before apply() returns, and an entry
//    presented to the lent visitor later is a breach and never reaches the
//    plug-in's visitor;
//  - selector 0 presents exactly one entry, whose path is the object's.
//
// Breaches are recorded in the monitor. An empty entries pointer is also
// thrown as HostPromiseBreach, since the plug-in would use it without a test.
// When the monitor records, getEntries(), apply() and each entry presented
// are recorded, the entries as host calls that do not count as running.
class CheckingObject : public IModelObject,
                       public IModelEntries,
                       public std::enable_shared_from_this<CheckingObject> {
 public:
  // `path` is the path the object was asked for.
  // REQUIRES: `monitor` outlives this object.
  CheckingObject(std::shared_ptr<IModelObject> inner, ObjectPath path, HostCallMonitor& monitor)
      : inner_(std::move(inner)), path_(std::move(path)), monitor_(monitor) {}

  std::shared_ptr<IModelEntries> getEntries() override;

  // REQUIRES: getEntries() was called, as it is in every visit.
  void apply(Applyable<ModelEntryT<ParameterValue>> applyable) override;

 private:
  // {"path": ...} of the object, as recorded.
  std::string pathArgument() const;

  std::shared_ptr<IModelObject> inner_;
  std::shared_ptr<IModelEntries> innerEntries_;  // set by getEntries()
  ObjectPath path_;
  HostCallMonitor& monitor_;
};

#endif  // VORN_CONFORMANCE_CHECKING_OBJECT_H_
