#ifndef VORN_CONFORMANCE_HOST_CALL_MONITOR_H_
#define VORN_CONFORMANCE_HOST_CALL_MONITOR_H_

#include <cstddef>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "conformance/HostCallRecorder.h"

// The shared record of the decorators over the host's parts: which calls
// across the boundary between a host and the plug-in are running, and for
// the two observers of those calls, the checks and a recorder, what they
// need: the first breach of a host's promise that a decorator saw, and the
// recorder that hears every call, its arguments and how it ended.
//
// Either observer may be off. With both off the decorators pass every call
// straight on and wrap nothing they hand out, which costs one test a call.
//
// The host calls the plug-in one call at a time: a call from the host into
// the plug-in (an agent's, a node source's or a node's operation) that
// arrives while any other call across the boundary is running is a breach.
// Calls from the plug-in into the host nest inside the plug-in's own calls;
// the host's visitor calls inside IModelEntries::apply are recorded but not
// counted as running calls.
//
// Only the first breach is kept, since the later ones often follow from it;
// every notice is kept, once. A host reads them where it would handle a
// failure of its own calls: after each execute() and each run of its
// dependency manager over the plug-in's nodes, or once at the end of a run.
// Not thread-safe: the calls it watches must come from one thread.
class HostCallMonitor {
 public:
  using Caller = HostCaller;

  struct Options {
    bool check = true;                     // check the host's promises
    HostCallRecorder* recorder = nullptr;  // record every call; null: record none
  };

  // Marks the call `call` by `caller` as running from construction to
  // destruction (see enter()), and records it as call of `operation` with
  // `arguments` (a JSON object's text) when recording. `call` names the
  // call and its arguments in a breach's words. A call that is not
  // `counted` is recorded only: it neither runs nor comes out of turn.
  // Every call ends through run() or returned(), once, so that a recording
  // holds how it ended.
  // REQUIRES: `monitor` outlives this object; `monitor.watching()`.
  class RunningCall {
   public:
    RunningCall(HostCallMonitor& monitor, Caller caller, std::string const& call,
                char const* operation, std::string const& arguments = "{}", bool counted = true);
    ~RunningCall();

    RunningCall(RunningCall const&) = delete;
    RunningCall& operator=(RunningCall const&) = delete;

    // The call came while another was running, which enter() recorded.
    bool outOfTurn() const { return outOfTurn_; }

    // Runs `operation` as the call's body: records what it returns, turned
    // into a JSON text by `result` (unused for an operation without a
    // result), or the exception that leaves it, which passes on.
    template <class Operation, class Result>
    auto run(Operation&& operation, Result&& result) -> decltype(operation()) {
      try {
        if constexpr (std::is_void_v<decltype(operation())>) {
          static_cast<void>(result);
          operation();
          returned("null");
        } else {
          auto value = operation();
          if (monitor_.recorder_)
            returned(result(value));
          return value;
        }
      } catch (std::exception const& error) {
        threw(error.what());
        throw;
      } catch (...) {
        threw("an exception of no class derived from std::exception");
        throw;
      }
    }

    // The call ends with `result` (a JSON value's text), recorded when
    // recording.
    void returned(std::string const& result);

   private:
    void threw(char const* what);

    HostCallMonitor& monitor_;
    bool counted_;  // entered as a running call
    bool outOfTurn_;
    std::size_t number_;  // 0 when not recording
  };

  HostCallMonitor() = default;
  explicit HostCallMonitor(Options options)
      : options_(options),
        recorder_(options.recorder),
        watching_(options.check || options.recorder) {}

  HostCallMonitor(HostCallMonitor const&) = delete;
  HostCallMonitor& operator=(HostCallMonitor const&) = delete;

  // Whether either observer is on; when not, the decorators pass calls on.
  bool watching() const { return watching_; }
  bool checking() const { return options_.check; }
  bool recording() const { return recorder_ != nullptr; }

  // Records `breach` when it is the first one and the checks are on.
  void breach(std::string const& breach);

  bool breached() const { return !firstBreach_.empty(); }

  // Records `notice`, when the checks are on and it was not recorded
  // before: an answer of the host that the plug-in handles and that keeps
  // every promise, but that the host likely does not mean.
  void notice(std::string const& notice);

  // The notices, in the order first recorded.
  std::vector<std::string> const& notices() const { return notices_; }

  // The first breach, or the empty text when there is none.
  std::string const& firstBreach() const { return firstBreach_; }

  // Throws HostPromiseBreach with the first breach, when there is one.
  void throwIfBreached() const;

  // The call `call` by `caller` starts. A call by the host records a breach
  // when another call is running, and then enter() returns false.
  bool enter(Caller caller, std::string const& call);

  // The call entered last ends.
  void leave() { running_.pop_back(); }

 private:
  friend class RunningCall;

  Options options_;
  HostCallRecorder* recorder_ = nullptr;
  bool watching_ = true;
  std::size_t calls_ = 0;             // recorded so far
  std::vector<std::string> running_;  // innermost last
  std::string firstBreach_;
  std::vector<std::string> notices_;
};

#endif  // VORN_CONFORMANCE_HOST_CALL_MONITOR_H_
