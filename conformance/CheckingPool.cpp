/*
 * Passes the plug-in's callback requests on to the host's pool and compares the answers over time.
 * Each watched operation runs under a RunningCall, and its answer then updates the memory that
 * later calls are judged by: callbacks given per name, names listed since the last clear, and
 * aspects asked about. getCallback() judges against the first two, while clearNewCallbackNames()
 * empties the listed names and uses the aspects to question the host's pool again. With an idle
 * monitor the calls go straight through and nothing is remembered.
 */
#include "conformance/CheckingPool.h"

#include <algorithm>
#include <utility>

#include "conformance/tapeJson.h"
#include "formats/JsonShapes.h"
#include "formats/TapeArguments.h"
#include "formats/TapeOperation.h"
#include "host/ModelAspect.h"

namespace {

// {"aspect": TYPE}, or {"aspect": null} for the whole model.
std::string aspectArgument(ModelAspect const& aspect) {
  return jsonText(aspectArguments(aspect));
}

}  // namespace

std::shared_ptr<CallbackAgent> CheckingPool::getCallback(std::string const& name) const {
  if (!monitor_.watching())
    return inner_.getCallback(name);
  return watchedGetCallback(name);
}

std::shared_ptr<CallbackAgent> CheckingPool::watchedGetCallback(std::string const& name) const {
  std::string const call = "CallbackPool::getCallback(\"" + name + "\")";
  std::shared_ptr<CallbackAgent> callback;
  {
    HostCallMonitor::RunningCall running(monitor_, HostCallMonitor::Caller::kPlugin, call,
                                         tapeOperationName(TapeOperation::kGetCallback),
                                         jsonText(nameArguments(name)));
    callback = running.run([&] { return inner_.getCallback(name); },
                           [](std::shared_ptr<CallbackAgent> const& given) {
                             return given ? jsonCallback(*given) : "null";
                           });
  }
  checkGiven(name, call, callback);
  if (!callback || !monitor_.recording())
    return callback;
  std::shared_ptr<WatchedCallback>& watched = watched_[callback.get()];
  if (!watched)
    watched = std::make_shared<WatchedCallback>(callback, monitor_);
  return watched;
}

// Judges one answer by the history of its name. If a name gives A, A, B, B, the first A is stored,
// the second matches, the first B is a breach and the second B is silent. If an empty answer comes
// between A and B, the breach is worded as a reused name instead.
void CheckingPool::checkGiven(std::string const& name, std::string const& call,
                              std::shared_ptr<CallbackAgent> const& callback) const {
  auto const known = given_.find(name);
  if (!callback) {
    // A name that never had a callback leaves no trace here, so its first callback later is no
    // breach.
    if (known != given_.end())
      known->second.answeredNone = true;
    // Names are listed only while the monitor checks, so this notice cannot come from a run that
    // only records.
    if (listed_.count(name) != 0) {
      monitor_.notice(call + " gave no callback for a name the pool listed: the agent announces " +
                      "it like any other, and its node finds no callback");
    }
    return;
  }
  if (known == given_.end()) {
    given_.emplace(name, Given{callback, {}, false});
    return;
  }
  Given& given = known->second;
  bool const seen = given.first == callback || std::find(given.later.begin(), given.later.end(),
                                                          callback) != given.later.end();
  if (seen)
    return;
  // Kept so that each differing callback is reported once, not at every later request.
  given.later.push_back(callback);
  if (given.answeredNone) {
    monitor_.breach("a pool never reuses a callback's name while the agent lives: " + call +
                    " gave another callback than it gave before");
  } else {
    monitor_.breach(
        "getCallback gives for a name the callback it gave before, which the pool keeps alive "
        "while nodes refer to it: " +
        call + " gave another callback than it gave before (a fresh copy at each call?)");
  }
}

// Hands the names back unchanged; they are only copied into the set, where repeated names fall
// together.
std::vector<std::string> CheckingPool::listed(std::vector<std::string> names) const {
  if (monitor_.checking())
    listed_.insert(names.begin(), names.end());
  return names;
}

std::vector<std::string> CheckingPool::getCallbackNamesWithAspect(ModelAspect const& aspect) const {
  if (!monitor_.watching())
    return inner_.getCallbackNamesWithAspect(aspect);
  HostCallMonitor::RunningCall running(
      monitor_, HostCallMonitor::Caller::kPlugin,
      tapeOperationName(TapeOperation::kGetCallbackNamesWithAspect),
      tapeOperationName(TapeOperation::kGetCallbackNamesWithAspect), aspectArgument(aspect));
  return listed(
      running.run([&] { return inner_.getCallbackNamesWithAspect(aspect); }, jsonStrings));
}

std::vector<std::string> CheckingPool::getNewCallbackNamesWithAspect(
    ModelAspect const& aspect) const {
  if (!monitor_.watching())
    return inner_.getNewCallbackNamesWithAspect(aspect);
  HostCallMonitor::RunningCall running(
      monitor_, HostCallMonitor::Caller::kPlugin,
      tapeOperationName(TapeOperation::kGetNewCallbackNamesWithAspect),
      tapeOperationName(TapeOperation::kGetNewCallbackNamesWithAspect), aspectArgument(aspect));
  // Only typed aspects are kept, the first of each type; clearNewCallbackNames() adds the whole
  // model by itself.
  if (aspect.isTyped())
    asked_.emplace(aspect.type(), aspect);
  return listed(
      running.run([&] { return inner_.getNewCallbackNamesWithAspect(aspect); }, jsonStrings));
}

void CheckingPool::clearNewCallbackNames() {
  if (!monitor_.watching())
    return inner_.clearNewCallbackNames();
  {
    HostCallMonitor::RunningCall running(monitor_, HostCallMonitor::Caller::kPlugin,
                                         tapeOperationName(TapeOperation::kClearNewCallbackNames),
                                         tapeOperationName(TapeOperation::kClearNewCallbackNames));
    running.run([&] { inner_.clearNewCallbackNames(); }, nullptr);
  }
  // The notice about a listed name without a callback covers one round of announcements, so the
  // names are forgotten at each watched clear.
  listed_.clear();
  if (!monitor_.checking())
    return;
  ModelAspect all;
  all.setAll();
  // After requests for types X and Y, the host's pool is asked three times: for the whole model,
  // for X and for Y.
  std::vector<std::pair<std::string, ModelAspect>> aspects{{"the whole model", all}};
  for (auto const& asked : asked_)
    aspects.emplace_back(asked.first, asked.second);
  for (auto const& aspect : aspects) {
    // Asks the host's pool directly, not through this class, so the question is not recorded and
    // adds nothing to the listed names or asked aspects.
    std::vector<std::string> const stillNew = inner_.getNewCallbackNamesWithAspect(aspect.second);
    if (!stillNew.empty()) {
      monitor_.breach(
          "getNewCallbackNamesWithAspect right after clearNewCallbackNames() is empty: for " +
          aspect.first + " it listed \"" + stillNew.front() + "\"");
      // One breach is enough for a clear, so the remaining aspects are not asked about.
      return;
    }
  }
}
