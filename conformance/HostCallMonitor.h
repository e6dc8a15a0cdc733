#ifndef VORN_CONFORMANCE_HOST_CALL_MONITOR_H_
#define VORN_CONFORMANCE_HOST_CALL_MONITOR_H_

#include <string>
#include <vector>

// The shared record of the checking decorators: which calls across the
// boundary between a host and the plug-in are running, and the first breach
// of a host's promise that a decorator saw.
//
// The host calls the plug-in one call at a time: a call from the host into
// the plug-in (a node source's or a node's operation) that arrives while any
// other call across the boundary is running is a breach. Calls from the
// plug-in into the host nest inside the plug-in's own calls, and the host's
// visitor calls inside IModelEntries::apply are not counted at all.
//
// Only the first breach is kept, since the later ones often follow from it.
// Not thread-safe: the calls it watches must come from one thread.
class HostCallMonitor {
 public:
  // Who makes a call across the boundary.
  enum class Caller { kPlugin, kHost };

  // Marks the call `call` by `caller` as running from construction to
  // destruction (see enter()).
  // REQUIRES: `monitor` outlives this object.
  class RunningCall {
   public:
    RunningCall(HostCallMonitor& monitor, Caller caller, std::string const& call);
    ~RunningCall();

    RunningCall(RunningCall const&) = delete;
    RunningCall& operator=(RunningCall const&) = delete;

    // The call came while another was running, which enter() recorded.
    bool outOfTurn() const { return outOfTurn_; }

   private:
    HostCallMonitor& monitor_;
    bool outOfTurn_;
  };

  // Records `breach` when it is the first one.
  void breach(std::string const& breach);

  bool breached() const { return !firstBreach_.empty(); }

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
  std::vector<std::string> running_;  // innermost last
  std::string firstBreach_;
};

#endif  // VORN_CONFORMANCE_HOST_CALL_MONITOR_H_
