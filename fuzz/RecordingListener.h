#ifndef VORN_FUZZ_RECORDING_LISTENER_H_
#define VORN_FUZZ_RECORDING_LISTENER_H_

#include <cstddef>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/DependencyManager.h"
#include "host/NodeInfo.h"

// A dependency manager that records every announcement together with how
// long the log was when it came, which places it after the log line that
// opened its block. The log stream outlives the listener.
class RecordingListener : public DependencyManager {
 public:
  struct Announcement {
    bool existing;
    std::string type;
    std::string name;
    std::size_t logLength;
  };

  explicit RecordingListener(std::ostringstream const& log) : log_(log) {}

  // Calls beforeRecording, when set, first: the fuzzer throws from there.
  void nodeChanged(bool existing, NodeInfo const& info) override {
    if (beforeRecording)
      beforeRecording(info);
    announcements.push_back(Announcement{existing, info.type(), info.name(), log_.str().size()});
  }

  std::vector<Announcement> announcements;
  std::function<void(NodeInfo const&)> beforeRecording;

 private:
  std::ostringstream const& log_;
};

#endif  // VORN_FUZZ_RECORDING_LISTENER_H_
