#ifndef VORN_HOST_I_MODEL_ENTRIES_H_
#define VORN_HOST_I_MODEL_ENTRIES_H_

#include "host/HostExport.h"
#include "model/Applyable.h"
#include "model/ModelEntryT.h"
#include "model/ParameterValue.h"

/// The entries of one model object, as a visitor walks them.
class VORN_HOST_EXPORT IModelEntries {
 public:
  virtual ~IModelEntries();

  /// Presents the entries that applyable.selector asks for, calling
  /// applyable.impl->apply(entry) once for each before it returns, and keeps
  /// no copy of `applyable`. The visitor's bool result asks nothing of the
  /// host (the library's visitors answer false): every entry the selector
  /// asks for is presented whatever it answers. Selector 3 presents the
  /// objects directly below; a host may present deeper objects too, which
  /// widens what a callback's pattern designates (docs/callback-nodes.md).
  /// Exceptions from the visitor pass unchanged.
  virtual void apply(Applyable<ModelEntryT<ParameterValue>> applyable) = 0;

 protected:
  IModelEntries() = default;
  IModelEntries(IModelEntries const&) = default;
  IModelEntries& operator=(IModelEntries const&) = default;
};

#endif  // VORN_HOST_I_MODEL_ENTRIES_H_
