/*
 * The previous values are saved before the constructor overwrites the logger's global state, so
 * nested switches must end in reverse order, as local objects do.
 */
#ifndef VORN_TESTS_AGENT_LOGGING_SWITCH_H_
#define VORN_TESTS_AGENT_LOGGING_SWITCH_H_

#include "host/Logger.h"

// Sets the logger's statics for its lifetime and restores them afterwards.
class LoggingSwitch {
 public:
  LoggingSwitch(bool initialized, int verbosity)
      : initialized_(kernel::logging::Logger::s_initialized),
        verbosity_(kernel::logging::Logger::s_verbosity) {
    kernel::logging::Logger::s_initialized = initialized;
    kernel::logging::Logger::s_verbosity = verbosity;
  }

  ~LoggingSwitch() {
    kernel::logging::Logger::s_initialized = initialized_;
    kernel::logging::Logger::s_verbosity = verbosity_;
  }

  // A copy would write the saved values back a second time, at another moment.
  LoggingSwitch(LoggingSwitch const&) = delete;
  LoggingSwitch& operator=(LoggingSwitch const&) = delete;

 private:
  bool initialized_;
  int verbosity_;
};

#endif  // VORN_TESTS_AGENT_LOGGING_SWITCH_H_
