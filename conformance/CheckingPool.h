#ifndef VORN_CONFORMANCE_CHECKING_POOL_H_
#define VORN_CONFORMANCE_CHECKING_POOL_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "conformance/HostCallMonitor.h"
#include "conformance/WatchedCallback.h"
#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/ModelAspect.h"

// A callback pool that passes the four operations the plug-in calls on to a
// host's pool and checks the host's promises on the way:
//
//  - getCallback() never gives a name to another callback than the one it
//    gave before: a name is not reused while the plug-in lives;
//  - right after clearNewCallbackNames() no callback is new: it asks the
//    host's pool at once for the new callbacks of the whole model and of
//    every aspect the plug-in asked about before.
//
// Breaches are recorded in the monitor; the calls go on as the host answers.
// When the monitor records, each call is recorded, and getCallback() gives
// the plug-in a WatchedCallback for each of the host's callbacks, kept for
// as long as this pool lives, so that the calls on the callback are
// recorded too. Only those four operations are passed on: this pool's own
// registry stays empty, so callbacks are added to and removed from the
// host's pool.
class CheckingPool : public CallbackPool {
 public:
  // REQUIRES: `inner` and `monitor` outlive this pool.
  CheckingPool(CallbackPool& inner, HostCallMonitor& monitor) : inner_(inner), monitor_(monitor) {}

  std::shared_ptr<CallbackAgent> getCallback(std::string const& name) const override;
  std::vector<std::string> getCallbackNamesWithAspect(ModelAspect const& aspect) const override;
  std::vector<std::string> getNewCallbackNamesWithAspect(ModelAspect const& aspect) const override;
  void clearNewCallbackNames() override;

 private:
  /// getCallback() while the monitor watches. Kept out of line, so that the
  /// idle forward, which every announcement makes, needs no frame.
  [[gnu::noinline]] std::shared_ptr<CallbackAgent> watchedGetCallback(std::string const& name) const;

  CallbackPool& inner_;
  HostCallMonitor& monitor_;
  // The callback each name gave first. Compared by address only: the pool
  // keeps every callback it gave alive, so no other can take its place.
  mutable std::map<std::string, CallbackAgent const*> given_;
  // The aspects the plug-in asked for new callbacks, once each by type text.
  mutable std::map<std::string, ModelAspect> asked_;
  // The stand-ins given for the host's callbacks, when recording.
  mutable std::map<CallbackAgent const*, std::shared_ptr<WatchedCallback>> watched_;
};

#endif  // VORN_CONFORMANCE_CHECKING_POOL_H_
