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

// A stream's buffer that keeps what it is given in a string, which keeps its
// room when it is emptied.
class LineBuffer : public std::streambuf {
 public:
  std::string text;

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof()))
      text.push_back(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }

  std::streamsize xsputn(char const* s, std::streamsize count) override {
    text.append(s, static_cast<std::size_t>(count));
    return count;
  }
};

// One logger's stream and its buffer.
struct Line {
  LineBuffer buffer;
  std::ostream stream{&buffer};
};

// The loggers' lines, one for each logger alive at once at most; the first
// `g_lent` of them are lent to the living loggers.
std::vector<std::unique_ptr<Line>>& lines() {
  static std::vector<std::unique_ptr<Line>> made;
  return made;
}
std::size_t g_lent = 0;

// The next stream to lend, emptied and in a new stream's state and format;
// made when every one is lent.
std::ostream& borrowStream() {
  std::vector<std::unique_ptr<Line>>& made = lines();
  if (g_lent == made.size()) {
    auto line = std::make_unique<Line>();
    made.push_back(std::move(line));
  }
  Line& line = *made[g_lent];
  line.buffer.text.clear();
  std::ostream& stream = line.stream;
  stream.clear();
  stream.flags(std::ios_base::skipws | std::ios_base::dec);
  stream.precision(6);
  stream.width(0);
  stream.fill(' ');
  ++g_lent;
  return stream;
}

// The stream of the loggers made with logging off: without a buffer, it
// drops every insertion at its first test of the stream's state.
std::ostream& droppingStream() {
  static std::ostream dropping(nullptr);
  return dropping;
}

std::string const& textOf(std::ostream const& stream) {
  return static_cast<LineBuffer const*>(stream.rdbuf())->text;
}

}  // namespace

Logger::Logger(int level) : level_(level), stream_(enabled() ? borrowStream() : droppingStream()) {}

Logger::~Logger() {
  if (&stream_ == &droppingStream())
    return;
  --g_lent;
  if (!enabled())
    return;
  std::string const& text = textOf(stream_);
  try {
    g_sink->write(text.data(), static_cast<std::streamsize>(text.size()));
  } catch (...) {
    // A destructor must not throw: a line that cannot be written is lost.
  }
}

std::string Logger::text() const {
  if (&stream_ == &droppingStream())
    return std::string();
  return textOf(stream_);
}

void Logger::setSink(std::ostream& sink) {
  g_sink = &sink;
}

std::ostream& Logger::sink() {
  return *g_sink;
}

}  // namespace logging
}  // namespace kernel
