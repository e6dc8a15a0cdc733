#ifndef VORN_HOST_LOGGER_H_
#define VORN_HOST_LOGGER_H_

#include <ostream>
#include <string>

#include "host/HostExport.h"

namespace kernel {
namespace logging {

/// One log statement. Make a Logger for one statement, insert the message
/// through the logger's guarded insertion, then whatever follows into the
/// stream it returns:
///
///   kernel::logging::Logger(5) << "message: " << path << std::endl;
///
/// The message is inserted only when logging is on for the logger's level:
/// s_initialized is true and s_verbosity is at least 1 and at least the level.
/// What follows is inserted into the logger's stream whatever the verbosity.
/// The destructor applies the same test again and, when logging is on, writes
/// the whole text of the stream to the sink; otherwise nothing reaches the
/// sink; a line that cannot be written for want of memory is dropped. Not
/// thread-safe: the statics, the sink and the streams are shared by all
/// loggers.
///
/// A logger made with logging on for its level borrows its stream from the
/// ones that earlier loggers left, so that a statement does not build a
/// stream of its own; the stream comes empty, in the good state, with the
/// format of a new stream (flags, precision, width and fill). A logger made
/// while others live gets a stream of its own. A logger made with logging
/// off gets a stream without a buffer, shared by all such loggers, which
/// drops what it is given (its state says bad, as a stream without a buffer
/// does), so that a statement with logging off costs a few tests and
/// allocates nothing; its text stays empty, and nothing reaches the sink
/// even when logging is turned on before the logger ends. REQUIRES: loggers
/// end in the reverse order of their making, as the objects of a statement
/// or a block do.
class VORN_HOST_EXPORT Logger {
 public:
  /// Throws std::bad_alloc when a stream has to be made and cannot be; with
  /// logging off for `level`, cannot fail.
  explicit Logger(int level);
  ~Logger();

  Logger(Logger const&) = delete;
  Logger& operator=(Logger const&) = delete;

  /// The guarded insertion: inserts `value` only when logging is on for this
  /// logger's level. Returns the logger's stream either way.
  template <class T>
  std::ostream& operator<<(T const& value) {
    if (enabled())
      stream_ << value;
    return stream_;
  }

  /// What the logger's stream holds so far; empty for a logger made with
  /// logging off. Throws std::bad_alloc.
  std::string text() const;

  /// Whether logging is on for this logger's level.
  bool enabled() const { return s_initialized && s_verbosity >= 1 && s_verbosity >= level_; }

  /// Where finished lines go; std::clog unless replaced. `sink` must outlive
  /// every logger that writes to it.
  static void setSink(std::ostream& sink);
  static std::ostream& sink();

  static bool s_initialized;
  static int s_verbosity;

 private:
  int level_;
  std::ostream& stream_;
};

}  // namespace logging
}  // namespace kernel

#endif  // VORN_HOST_LOGGER_H_
