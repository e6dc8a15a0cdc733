#ifndef VORN_INMEMORY_SCOPED_LOGGER_SETTINGS_H_
#define VORN_INMEMORY_SCOPED_LOGGER_SETTINGS_H_

#include <ostream>

#include "host/Logger.h"

// Sets the logger's shared switches (and, when given, its sink) for its
// lifetime and restores what was there before when it goes, also on an
// exception, so that a run or a test leaves logging as it found it.
// REQUIRES: `sink` outlives this object.
class ScopedLoggerSettings {
 public:
  ScopedLoggerSettings(bool initialized, int verbosity)
      : initialized_(kernel::logging::Logger::s_initialized),
        verbosity_(kernel::logging::Logger::s_verbosity),
        sink_(kernel::logging::Logger::sink()) {
    kernel::logging::Logger::s_initialized = initialized;
    kernel::logging::Logger::s_verbosity = verbosity;
  }

  ScopedLoggerSettings(bool initialized, int verbosity, std::ostream& sink)
      : ScopedLoggerSettings(initialized, verbosity) {
    kernel::logging::Logger::setSink(sink);
  }

  // Replaces the sink only.
  explicit ScopedLoggerSettings(std::ostream& sink)
      : ScopedLoggerSettings(kernel::logging::Logger::s_initialized,
                             kernel::logging::Logger::s_verbosity, sink) {}

  ~ScopedLoggerSettings() {
    kernel::logging::Logger::s_initialized = initialized_;
    kernel::logging::Logger::s_verbosity = verbosity_;
    kernel::logging::Logger::setSink(sink_);
  }

  ScopedLoggerSettings(ScopedLoggerSettings const&) = delete;
  ScopedLoggerSettings& operator=(ScopedLoggerSettings const&) = delete;

 private:
  bool initialized_;
  int verbosity_;
  std::ostream& sink_;
};

#endif  // VORN_INMEMORY_SCOPED_LOGGER_SETTINGS_H_
