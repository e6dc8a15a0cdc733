#ifndef VORN_CONFORMANCE_HOST_CALL_RECORDER_H_
#define VORN_CONFORMANCE_HOST_CALL_RECORDER_H_

#include <cstddef>
#include <string>

// Who makes a call across the boundary between a host and the plug-in.
enum class HostCaller { kPlugin, kHost };

// What the decorators tell when they record: every call across the boundary
// as it starts, and how it ended, numbered from 1 in the order the calls
// start. A call ends after every call that started inside it. Arguments and
// results come as JSON texts: an object of arguments, any value as result.
// Implementations must not throw from these operations into the call being
// recorded, other than std::bad_alloc.
class HostCallRecorder {
 public:
  virtual ~HostCallRecorder() = default;

  // Call `number` of `operation` (for example "IModelData::getObject") by
  // `caller` starts, with `arguments` (a JSON object's text).
  virtual void called(std::size_t number, HostCaller caller, char const* operation,
                      std::string const& arguments) = 0;

  // Call `number` returned `result` (a JSON value's text; "null" for none).
  virtual void returned(std::size_t number, std::string const& result) = 0;

  // Call `number` left by an exception whose what() is `what`.
  virtual void threw(std::size_t number, std::string const& what) = 0;
};

#endif  // VORN_CONFORMANCE_HOST_CALL_RECORDER_H_
