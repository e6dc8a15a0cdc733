/*
 * Passes the plug-in's calls on to the wrapped callback, each inside a RunningCall that records
 * the operation, its arguments and what it returned or threw. The calls count as the plug-in's
 * own, so they may nest in any running call without a breach.
 */
#include "conformance/WatchedCallback.h"

#include <sstream>
#include <string>
#include <utility>

#include "conformance/tapeJson.h"
#include "formats/TapeOperation.h"

// The base class is initialised before callback_, so `callback` still holds its pointer while
// name, patterns and types are read; the move empties it afterwards. It must not be null.
WatchedCallback::WatchedCallback(std::shared_ptr<CallbackAgent> callback, HostCallMonitor& monitor)
    : CallbackAgent(callback->name(), callback->callbackAspect().objectPatterns, callback->types()),
      callback_(std::move(callback)),
      monitor_(monitor) {}

CallbackAgent::CallbackAspect WatchedCallback::callbackAspect() const {
  HostCallMonitor::RunningCall running(
      monitor_, HostCallMonitor::Caller::kPlugin, "CallbackAgent::callbackAspect() of " + name(),
      tapeOperationName(TapeOperation::kCallbackAspect), arguments());
  return running.run([&] { return callback_->callbackAspect(); },
                     [](CallbackAspect const& aspect) {
                       return "{\"objectPatterns\":" + jsonArray(aspect.objectPatterns, jsonPath) +
                              "}";
                     });
}

void WatchedCallback::setPending() {
  HostCallMonitor::RunningCall running(monitor_, HostCallMonitor::Caller::kPlugin,
                                       "CallbackAgent::setPending() of " + name(),
                                       tapeOperationName(TapeOperation::kSetPending), arguments());
  // The null stands in for the function that turns a result into JSON, which run() does not call
  // for an operation returning void.
  running.run([&] { callback_->setPending(); }, nullptr);
}

void WatchedCallback::replaceAffectedExprParams(std::vector<ParameterPath> const& params) {
  HostCallMonitor::RunningCall running(
      monitor_, HostCallMonitor::Caller::kPlugin,
      "CallbackAgent::replaceAffectedExprParams() of " + name(),
      tapeOperationName(TapeOperation::kReplaceAffectedExprParams),
      arguments(",\"parameters\":" + jsonArray(params, jsonParameter)));
  running.run([&] { callback_->replaceAffectedExprParams(params); }, nullptr);
}

void WatchedCallback::print(std::ostream& out) const {
  HostCallMonitor::RunningCall running(monitor_, HostCallMonitor::Caller::kPlugin,
                                       "CallbackAgent::print() of " + name(),
                                       tapeOperationName(TapeOperation::kPrint), arguments());
  // The text is collected in a string first, since it is needed twice, for the record and for
  // `out`. When print() throws, `out` receives nothing.
  out << running.run(
      [&] {
        std::ostringstream text;
        callback_->print(text);
        return text.str();
      },
      jsonString);
}

// `more` has to begin with a comma, as it goes straight before the closing brace: `,"x":1` gives
// {"callback":NAME,"x":1}.
std::string WatchedCallback::arguments(std::string const& more) const {
  return "{\"callback\":" + jsonString(name()) + more + "}";
}
