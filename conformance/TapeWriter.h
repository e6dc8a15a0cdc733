#ifndef VORN_CONFORMANCE_TAPE_WRITER_H_
#define VORN_CONFORMANCE_TAPE_WRITER_H_

#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>

#include "conformance/HostCallRecorder.h"

// The recorder that writes a tape: one JSON object a line (JSON Lines) on a
// stream, in the format docs/tape.md describes and docs/tape.schema.json
// fixes. The first line names the format and its version; then one line
// when a call across the boundary starts and one when it ends, numbered as
// the calls, and one line for each line the library logs through
// logSink(); last, an end record.
//
// The tape is bounded: a line that would take it past `byteLimit` bytes is
// not written, and the writer ends the tape there with the end record
// {"end":"size limit",...} and writes nothing more. finish() ends a tape
// that stayed within its limit with {"end":"complete",...}. A tape without
// an end record was cut short (its host stopped before finish()).
//
// Every write is checked: after the stream fails, nothing more is written
// and ok() is false. Not thread-safe.
class TapeWriter : public HostCallRecorder {
 public:
  // Writes the first line.
  // REQUIRES: `out` outlives the writer; `byteLimit` leaves room for the
  // first line.
  TapeWriter(std::ostream& out, std::size_t byteLimit);

  TapeWriter(TapeWriter const&) = delete;
  TapeWriter& operator=(TapeWriter const&) = delete;

  void called(std::size_t number, HostCaller caller, char const* operation,
              std::string const& arguments) override;
  void returned(std::size_t number, std::string const& result) override;
  void threw(std::size_t number, std::string const& what) override;

  // A stream whose every line becomes a log record; a host hands it to
  // kernel::logging::Logger::setSink while it records. A last line without
  // its line end is written by finish().
  std::ostream& logSink() { return logStream_; }

  // Ends the tape with its end record, unless it has ended already.
  void finish();

  // False once a write failed.
  bool ok() const { return ok_; }

  // The tape has ended, by finish() or at its limit.
  bool ended() const { return ended_; }

 private:
  // Collects the text of one log line at a time.
  class LogLines : public std::streambuf {
   public:
    explicit LogLines(TapeWriter& writer) : writer_(writer) {}
    void flushLine();

   protected:
    int_type overflow(int_type byte) override;

   private:
    // Writes the line collected so far, also an empty one.
    void emit();

    TapeWriter& writer_;
    std::string line_;
  };

  // Writes `line` and a line end, unless the tape has ended; ends it at its
  // limit instead when `line` does not fit.
  void write(std::string const& line);
  void writeEnd(std::string const& record);

  std::ostream& out_;
  std::size_t byteLimit_;
  std::size_t written_ = 0;
  std::size_t calls_ = 0;
  bool ok_ = true;
  bool ended_ = false;
  LogLines logLines_{*this};
  std::ostream logStream_{&logLines_};
};

#endif  // VORN_CONFORMANCE_TAPE_WRITER_H_
