/*
 * Stands between the plug-in and one model object of the host, acting both as the object and as
 * its entries. A visit calls getEntries(), which keeps the host's entries and returns this same
 * object, and then apply(), which swaps the plug-in's visitor for a LentVisitor. The host presents
 * entries to that visitor, which notes their paths and passes them on. When the host returns, the
 * visitor is closed and, for the object's own entry, the noted paths are checked.
 */
#include "conformance/CheckingObject.h"

#include <string>
#include <utility>

#include "conformance/tapeJson.h"
#include "formats/JsonShapes.h"
#include "formats/TapeArguments.h"
#include "formats/TapeOperation.h"

namespace {

using Entry = ModelEntryT<ParameterValue>;

// The visitor lent to the host for one apply(): it counts the entries the
// host presents and passes them to the plug-in's visitor until it is
// closed, when apply() returns; after that it records a breach instead.
class LentVisitor : public Applyable<Entry>::IApplyable {
 public:
  LentVisitor(std::shared_ptr<Applyable<Entry>::IApplyable> visitor, std::string call,
              HostCallMonitor& monitor)
      : visitor_(std::move(visitor)), call_(std::move(call)), monitor_(monitor) {}

  bool apply(Entry const& entry) override {
    // A late entry is only recorded as a breach, not thrown, because the caller here is the host.
    if (!visitor_) {
      monitor_.breach(
          "every IApplyable::apply happens before IModelEntries::apply returns: the host "
          "presented the entry of \"" +
          entry.path.str() + "\" after " + call_ + " had returned");
      return false;
    }
    // Noted before the plug-in's visitor runs, so an entry counts whatever that visitor answers.
    presented_.push_back(entry.path);
    // This call comes inside the plug-in's own apply(), so the final false keeps it from counting
    // as a second running call. The entry is written as JSON only when it will be recorded.
    HostCallMonitor::RunningCall running(
        monitor_, HostCallMonitor::Caller::kHost, "",
        tapeOperationName(TapeOperation::kApplyableApply),
        monitor_.recording() ? "{\"entry\":" + jsonEntry(entry) + "}" : std::string(), false);
    return running.run([&] { return visitor_->apply(entry); },
                       [](bool more) { return more ? "true" : "false"; });
  }

  // apply() has returned: the plug-in's visitor is released.
  void close() { visitor_.reset(); }

  std::vector<ObjectPath> const& presented() const { return presented_; }

 private:
  std::shared_ptr<Applyable<Entry>::IApplyable> visitor_;  // null once closed
  std::string call_;
  HostCallMonitor& monitor_;
  std::vector<ObjectPath> presented_;
};

}  // namespace

std::string CheckingObject::pathArgument() const {
  return jsonText(pathArguments(path_));
}

std::shared_ptr<IModelEntries> CheckingObject::getEntries() {
  std::string const call = "IModelObject::getEntries() of \"" + path_.str() + "\"";
  {
    HostCallMonitor::RunningCall running(monitor_, HostCallMonitor::Caller::kPlugin, call,
                                         tapeOperationName(TapeOperation::kGetEntries),
                                         pathArgument());
    innerEntries_ = running.run(
        [&] { return inner_->getEntries(); },
        [](std::shared_ptr<IModelEntries> const& given) { return given ? "{}" : "null"; });
  }
  if (!innerEntries_) {
    monitor_.breach("getEntries never returns an empty pointer: " + call + " returned one");
    monitor_.throwIfBreached();
  }
  // Sharing ownership of this object keeps it alive for as long as the entries are held. It needs
  // the object to be owned by a shared_ptr already, as CheckingModelData makes it.
  return shared_from_this();
}

void CheckingObject::apply(Applyable<ModelEntryT<ParameterValue>> applyable) {
  // Read now because applyable is moved into the host's call below, and the selector is still
  // needed after it.
  int const selector = applyable.selector;
  std::string const call =
      "IModelEntries::apply(selector " + std::to_string(selector) + ") of \"" + path_.str() + "\"";
  // A second reference stays here, so the visitor can be closed and its paths read after the host
  // has taken the other one.
  auto lent = std::make_shared<LentVisitor>(std::move(applyable.impl), call, monitor_);
  applyable.impl = lent;
  {
    HostCallMonitor::RunningCall running(
        monitor_, HostCallMonitor::Caller::kPlugin, call, tapeOperationName(TapeOperation::kApply),
        jsonText(applyArguments(path_, selector)));
    running.run([&] { innerEntries_->apply(std::move(applyable)); }, nullptr);
  }
  lent->close();
  if (selector != kOwnEntrySelector)
    return;
  std::vector<ObjectPath> const& presented = lent->presented();
  // For an object at /a, no entry gives "presented 0" and two entries give "presented 2"; a single
  // entry of /b passes this test and fails the next one, on its path.
  if (presented.size() != 1) {
    monitor_.breach("selector 0 presents exactly one entry, the object's own: " + call +
                    " presented " + std::to_string(presented.size()));
  } else if (presented.front() != path_) {
    monitor_.breach("selector 0 presents exactly one entry, the object's own: " + call +
                    " presented the entry of \"" + presented.front().str() + "\"");
  }
}
