#include "host/Logger.h"

#include <iostream>

namespace kernel {
namespace logging {

bool Logger::s_initialized = false;
int Logger::s_verbosity = 0;

namespace {
std::ostream* g_sink = &std::clog;
}  // namespace

Logger::~Logger() {
  if (!enabled())
    return;
  try {
    std::string const text = stream_.str();
    g_sink->write(text.data(), static_cast<std::streamsize>(text.size()));
  } catch (...) {
    // A destructor must not throw: a line that cannot be copied out is lost.
  }
}

void Logger::setSink(std::ostream& sink) {
  g_sink = &sink;
}

std::ostream& Logger::sink() {
  return *g_sink;
}

}  // namespace logging
}  // namespace kernel
