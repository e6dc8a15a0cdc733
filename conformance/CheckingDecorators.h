#ifndef VORN_CONFORMANCE_CHECKING_DECORATORS_H_
#define VORN_CONFORMANCE_CHECKING_DECORATORS_H_

#include <memory>
#include <utility>

#include "conformance/CheckingAgent.h"
#include "conformance/CheckingDependencyManager.h"
#include "conformance/CheckingModelData.h"
#include "conformance/CheckingPool.h"
#include "conformance/HostCallMonitor.h"
#include "host/CallbackPool.h"
#include "host/DependencyManager.h"
#include "host/IModelAgent.h"
#include "host/IModelData.h"

// The checking decorators over a host's model data, callback pool and
// dependency manager, all watched by one monitor: what a host hands the
// plug-in in place of its own parts to have its promises checked, or its
// calls recorded, while the plug-in runs. The host wires the plug-in's
// factory to pool() and manager(), hands data() to execute(), and holds the
// agent the factory made through hold().
class CheckingDecorators {
 public:
  // REQUIRES: `data`, `pool`, `manager` and a recorder in `options` outlive
  // the decorators.
  CheckingDecorators(IModelData const& data, CallbackPool& pool, DependencyManager& manager,
                     HostCallMonitor::Options options = {})
      : monitor_(options),
        data_(data, monitor_),
        pool_(pool, monitor_),
        manager_(manager, monitor_) {}

  CheckingDecorators(CheckingDecorators const&) = delete;
  CheckingDecorators& operator=(CheckingDecorators const&) = delete;

  HostCallMonitor& monitor() { return monitor_; }
  CheckingModelData const& data() const { return data_; }
  CheckingPool& pool() { return pool_; }
  CheckingDependencyManager& manager() { return manager_; }

  // `agent`, made by a factory wired to pool() and manager(), held through a
  // CheckingAgent on these decorators, which must outlive it.
  // REQUIRES: `agent` is not null.
  std::unique_ptr<CheckingAgent> hold(std::unique_ptr<IModelAgent> agent) {
    return std::make_unique<CheckingAgent>(std::move(agent), manager_, monitor_);
  }

 private:
  HostCallMonitor monitor_;
  CheckingModelData data_;
  CheckingPool pool_;
  CheckingDependencyManager manager_;
};

#endif  // VORN_CONFORMANCE_CHECKING_DECORATORS_H_
