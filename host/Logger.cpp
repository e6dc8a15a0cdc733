#include "host/Logger.h"

#include <iostream>
#include <memory>
#include <vector>

namespace kernel {
namespace logging {

bool Logger::s_initialized = false;
int Logger::s_verbosity = 0;

namespace {

std::ostream* g_sink = &std::clog;

// The loggers' streams, one for each logger alive at once at most; the
// first `g_lent` of them are lent to the living loggers.
std::vector<std::unique_ptr<std::ostringstream>>& streams() {
  static std::vector<std::unique_ptr<std::ostringstream>> made;
  return made;
}
std::size_t g_lent = 0;

// The next stream to lend, made when every one is lent.
std::ostringstream& borrowStream() {
  std::vector<std::unique_ptr<std::ostringstream>>& made = streams();
  if (g_lent == made.size()) {
    auto stream = std::make_unique<std::ostringstream>();
    made.push_back(std::move(stream));
  }
  std::ostringstream& stream = *made[g_lent];
  // Emptying keeps the buffer's room for the next line.
  stream.str(std::string());
  stream.clear();
  stream.flags(std::ios_base::skipws | std::ios_base::dec);
  stream.precision(6);
  stream.width(0);
  stream.fill(stream.widen(' '));
  ++g_lent;
  return stream;
}

}  // namespace

Logger::Logger(int level) : level_(level), stream_(borrowStream()) {}

Logger::~Logger() {
  --g_lent;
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
