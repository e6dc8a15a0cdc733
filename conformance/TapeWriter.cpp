/*
 * Turns call starts, call outcomes and log text into JSON lines that all pass through write(),
 * which counts their bytes against the limit. Once the end record is out or the stream has failed,
 * write() and writeEnd() return at once.
 */
#include "conformance/TapeWriter.h"

#include "conformance/tapeJson.h"
#include "formats/TapeFormat.h"

TapeWriter::TapeWriter(std::ostream& out, std::size_t byteLimit)
    : out_(out), byteLimit_(byteLimit) {
  write("{\"tape\":" + jsonString(kTapeFormatName) +
        ",\"version\":" + std::to_string(kTapeVersion) + "}");
}

void TapeWriter::called(std::size_t number, HostCaller caller, char const* operation,
                        std::string const& arguments) {
  // Set before the write, so that an end record caused by this very line already counts the call.
  calls_ = number;
  write("{\"n\":" + std::to_string(number) + ",\"by\":\"" +
        (caller == HostCaller::kHost ? "host" : "plugin") + "\",\"call\":" + jsonString(operation) +
        ",\"args\":" + arguments + "}");
}

void TapeWriter::returned(std::size_t number, std::string const& result) {
  write("{\"n\":" + std::to_string(number) + ",\"returned\":" + result + "}");
}

void TapeWriter::threw(std::size_t number, std::string const& what) {
  write("{\"n\":" + std::to_string(number) + ",\"threw\":" + jsonString(what) + "}");
}

void TapeWriter::finish() {
  // An unfinished log line has to go out first, as nothing follows the end record.
  logLines_.flushLine();
  writeEnd("{\"end\":\"complete\",\"calls\":" + std::to_string(calls_) + "}");
}

void TapeWriter::write(std::string const& line) {
  if (ended_ || !ok_)
    return;
  // The 1 is the line end: with a limit of 100 and 90 bytes written, a line of 9 bytes still fits
  // and one of 10 ends the tape.
  if (written_ + line.size() + 1 > byteLimit_) {
    writeEnd("{\"end\":\"size limit\",\"limit\":" + std::to_string(byteLimit_) +
             ",\"calls\":" + std::to_string(calls_) + "}");
    return;
  }
  out_ << line << '\n';
  written_ += line.size() + 1;
  ok_ = static_cast<bool>(out_);
}

void TapeWriter::writeEnd(std::string const& record) {
  if (ended_ || !ok_)
    return;
  ended_ = true;
  out_ << record << '\n' << std::flush;
  ok_ = static_cast<bool>(out_);
}

void TapeWriter::LogLines::flushLine() {
  if (!line_.empty())
    emit();
}

void TapeWriter::LogLines::emit() {
  std::string line;
  line.swap(line_);
  writer_.write("{\"log\":" + jsonString(line) + "}");
}

// The buffer has no put area, so every character written to logSink() arrives here.
TapeWriter::LogLines::int_type TapeWriter::LogLines::overflow(int_type byte) {
  if (traits_type::eq_int_type(byte, traits_type::eof()))
    return traits_type::not_eof(byte);
  if (traits_type::to_char_type(byte) == '\n')
    emit();
  else
    line_ += traits_type::to_char_type(byte);
  return byte;
}
