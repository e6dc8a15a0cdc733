/*
 * Answers model queries through wrappers around the in-memory objects. getObject() hands out an
 * Object, whose getEntries() returns the same Object as its entries, and apply() forwards the
 * visit to the wrapped object, altered by the break. State that must outlast one Object, the kept
 * visitor and the objects handed out, lives in the model data.
 */
#include "conformance/BrokenModelData.h"

#include <utility>

namespace {

using Entry = BrokenModelData::Entry;

// Keeps copies of the entries it is shown.
class Recorder : public Applyable<Entry>::IApplyable {
 public:
  bool apply(Entry const& entry) override {
    entries.push_back(entry);
    return false;
  }
  std::vector<Entry> entries;
};

}  // namespace

// One object of the broken model data: it passes the visit on to the
// in-memory object, broken as the model data's break says.
class BrokenModelData::Object : public IModelObject,
                                public IModelEntries,
                                public std::enable_shared_from_this<Object> {
 public:
  // inner_ is looked up with path_, since `path` has been moved from by then; this needs path_ to
  // be declared before inner_.
  Object(BrokenModelData const& data, ObjectPath path)
      : data_(data), path_(std::move(path)), inner_(data.model_.getObject(path_)) {}

  std::shared_ptr<IModelEntries> getEntries() override {
    if (data_.break_ == HostBreak::kNoEntriesForAnUnknownPath && !data_.model_.hasObject(path_))
      return nullptr;
    // Works only for an Object owned by a shared_ptr, which getObject() ensures with make_shared.
    return shared_from_this();
  }

  void apply(Applyable<Entry> applyable) override {
    std::shared_ptr<IModelEntries> const entries = inner_->getEntries();
    bool const own = applyable.selector == kOwnEntrySelector;
    switch (data_.break_) {
      case HostBreak::kSelectorZeroPresentsTwoEntries:
        entries->apply(applyable);
        if (own)
          entries->apply(applyable);
        return;
      case HostBreak::kSelectorZeroPresentsTheRoot:
        if (own)
          data_.model_.getObject(ObjectPath("/"))->getEntries()->apply(applyable);
        else
          entries->apply(applyable);
        return;
      case HostBreak::kAppliesVisitorsLater:
        entries->apply(applyable);
        // The previous visitor sees this object's entries, even if it was given to another object,
        // because data_ holds it for all of them.
        if (data_.kept_)
          entries->apply(*data_.kept_);
        data_.kept_ = applyable;
        return;
      case HostBreak::kSelectorThreePresentsItself:
        entries->apply(applyable);
        if (!own) {
          // `applyable` is this call's own copy, so the selector can be changed for a second visit
          // that adds the object's own entry.
          applyable.selector = kOwnEntrySelector;
          entries->apply(applyable);
        }
        return;
      case HostBreak::kSelectorThreePresentsNothing:
        if (own)
          entries->apply(applyable);
        return;
      case HostBreak::kStaleEntries:
        presentStale(*entries, std::move(applyable));
        return;
      default:
        entries->apply(std::move(applyable));
        return;
    }
  }

 private:
  // Presents what the object presented the first time for the selector.
  void presentStale(IModelEntries& entries, Applyable<Entry> applyable) {
    std::vector<Entry>& stale = stale_[applyable.selector];
    // The flag tells a selector not visited yet from one that presented nothing; an empty list
    // alone would be recorded again.
    if (!seen_[applyable.selector]) {
      seen_[applyable.selector] = true;
      auto recorder = std::make_shared<Recorder>();
      // Keeps the selector and swaps only the visitor, so the recorder sees what the caller's
      // would have seen.
      Applyable<Entry> recording = applyable;
      recording.impl = recorder;
      entries.apply(recording);
      stale = recorder->entries;
    }
    // If the first visit recorded 1 and the model now holds 2, the visitor still gets 1.
    for (Entry const& entry : stale)
      applyable.impl->apply(entry);
  }

  BrokenModelData const& data_;
  ObjectPath path_;
  std::shared_ptr<IModelObject> inner_;
  std::map<int, std::vector<Entry>> stale_;
  std::map<int, bool> seen_;
};

std::shared_ptr<IModelObject> BrokenModelData::getObject(ObjectPath const& path) const {
  if (break_ == HostBreak::kNoObjectForAnUnknownPath && !model_.hasObject(path))
    return nullptr;
  if (break_ != HostBreak::kStaleEntries)
    return std::make_shared<Object>(*this, path);
  // Each path keeps one Object, since the recorded entries live in it; a new one would record
  // current values.
  std::shared_ptr<IModelObject>& object = handedOut_[path.str()];
  if (!object)
    object = std::make_shared<Object>(*this, path);
  return object;
}
