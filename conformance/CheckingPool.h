#ifndef VORN_CONFORMANCE_CHECKING_POOL_H_
#define VORN_CONFORMANCE_CHECKING_POOL_H_

#include <map>
#include <memory>
#include <set>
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
//  - getCallback() gives for a name the callback it gave before, which the
//    pool keeps alive: a pool that builds a fresh callback at every call, or
//    gives a name to another callback once it answered none for it (a name
//    reused), breaks it. The callbacks are told apart by a reference this
//    pool keeps to each one it gave, not by address, which a freed copy
//    hands on to the next; the references keep every callback a node of the
//    plug-in may refer to alive for as long as this pool lives;
//  - right after clearNewCallbackNames() no callback is new: it asks the
//    host's pool at once for the new callbacks of the whole model and of
//    every aspect the plug-in asked about before.
//
// An empty answer of getCallback() for a name the pool listed since the last
// clearNewCallbackNames() is a notice, not a breach: the plug-in announces
// such a name like any other, and its node finds no callback.
//
// Breaches and notices are recorded in the monitor; the calls go on as the
// host answers. When the monitor records, each call is recorded, and
// getCallback() gives the plug-in a WatchedCallback for each of the host's
// callbacks, so that the calls on the callback are recorded too. Only those
// four operations are passed on: this pool's own registry stays empty, so
// callbacks are added to and removed from the host's pool.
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

  // The names' callbacks as getCallback() gave them.
  struct Given {
    std::shared_ptr<CallbackAgent> first;               // the first one given
    std::vector<std::shared_ptr<CallbackAgent>> later;  // others given since: breaches
    bool answeredNone = false;                          // an empty answer came since
  };

  // Checks `callback`, the host's answer for `name` in `call`, against what
  // the pool gave and listed before, and keeps it.
  void checkGiven(std::string const& name, std::string const& call,
                  std::shared_ptr<CallbackAgent> const& callback) const;

  // Keeps the names in `names`, which the pool listed, until the next clear.
  std::vector<std::string> listed(std::vector<std::string> names) const;

  CallbackPool& inner_;
  HostCallMonitor& monitor_;
  mutable std::map<std::string, Given> given_;
  mutable std::set<std::string> listed_;  // since the last clearNewCallbackNames()
  // The aspects the plug-in asked for new callbacks, once each by type text.
  mutable std::map<std::string, ModelAspect> asked_;
  // The stand-ins given for the host's callbacks, when recording; each
  // callback is kept in given_, so no other takes its address.
  mutable std::map<CallbackAgent const*, std::shared_ptr<WatchedCallback>> watched_;
};

#endif  // VORN_CONFORMANCE_CHECKING_POOL_H_
