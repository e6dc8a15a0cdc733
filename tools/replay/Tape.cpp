#include "tools/replay/Tape.h"

#include <utility>

#include "formats/TapeFormat.h"

namespace {

using json = nlohmann::json;

class Reader {
 public:
  explicit Reader(std::string name) : name_(std::move(name)) {}

  [[noreturn]] void fail(std::size_t line, std::string const& what) const {
    throw TapeError(name_ + ":" + std::to_string(line) + ": " + what);
  }

  // Adds the record `record` of line `line`.
  void add(json const& record, std::size_t line) {
    if (!record.is_object())
      fail(line, "a record is a JSON object");
    if (record.contains("call"))
      addCall(record, line);
    else if (record.contains("returned") || record.contains("threw"))
      addEnd(record, line);
    else if (record.contains("log"))
      addLog(record["log"], line);
    else
      fail(line, "not a record of a tape");
  }

  Tape finish(json const& end, std::size_t line) {
    if (!open_.empty())
      fail(line, "call " + std::to_string(tape_.events[open_.back()].call) + " never ended");
    if (end.value("end", "") == "size limit")
      fail(line, "the tape ended at its size limit; what it left out cannot be played back");
    if (end.value("end", "") != "complete" || end.value("calls", std::size_t{0}) != calls_)
      fail(line, "the end record does not say \"complete\" with the " + std::to_string(calls_) +
                     " calls of the tape");
    return std::move(tape_);
  }

 private:
  Tape::Event event(Tape::Event::Kind kind, json const& arguments, std::size_t line) const {
    Tape::Event made;
    made.kind = kind;
    made.call = calls_;
    made.line = line;
    made.arguments = arguments;
    return made;
  }

  // Puts the event last into the innermost open call, or the top.
  void place(Tape::Event made) {
    std::size_t const index = tape_.events.size();
    tape_.events.push_back(std::move(made));
    (open_.empty() ? tape_.top : tape_.events[open_.back()].inside).push_back(index);
  }

  void addLog(json const& text, std::size_t line) {
    place(event(Tape::Event::Kind::kLog, text, line));
    tape_.logged = true;
  }

  void addCall(json const& record, std::size_t line) {
    std::size_t const number = record.value("n", std::size_t{0});
    if (number != calls_ + 1)
      fail(line, "call " + std::to_string(number) + " where call " + std::to_string(calls_ + 1) +
                     " was due");
    if (!record["call"].is_string() || !record.contains("args") || !record["args"].is_object())
      fail(line, "a call has its operation and its arguments");
    ++calls_;
    Tape::Event made = event(Tape::Event::Kind::kCall, record["args"], line);
    made.byHost = record.value("by", "") == "host";
    made.operation = record["call"];
    place(std::move(made));
    open_.push_back(tape_.events.size() - 1);
  }

  void addEnd(json const& record, std::size_t line) {
    std::size_t const number = record.value("n", std::size_t{0});
    if (open_.empty() || tape_.events[open_.back()].call != number)
      fail(line, "ends call " + std::to_string(number) + ", which is not the innermost running");
    bool const threw = record.contains("threw");
    Tape::Event made = event(threw ? Tape::Event::Kind::kThrew : Tape::Event::Kind::kReturned,
                             threw ? record["threw"] : record["returned"], line);
    made.call = number;
    std::size_t const call = open_.back();
    open_.pop_back();
    tape_.events[call].end = tape_.events.size();
    tape_.events.push_back(std::move(made));
  }

  std::string name_;
  Tape tape_;
  std::vector<std::size_t> open_;  // the running calls, innermost last
  std::size_t calls_ = 0;
};

// The first line names the format and its version; a tape of another
// version is refused with a message that says which it is.
void checkFirstLine(Reader const& reader, json const& record, std::size_t line) {
  std::string const format =
      std::string("\"") + kTapeFormatName + "\" version " + std::to_string(kTapeVersion);
  if (!record.is_object() || record.value("tape", "") != kTapeFormatName ||
      !record.contains("version") || !record["version"].is_number_integer())
    reader.fail(line, "not a tape of format " + format);
  json const& version = record["version"];
  if (version == 1)
    reader.fail(line,
                "a tape of version 1, which holds paths as text that cannot hold every path "
                "a host builds; this replayer reads tapes of format " +
                    format + ": record the tape again");
  if (version != kTapeVersion)
    reader.fail(line, "a tape of version " + version.dump() +
                          "; this replayer reads tapes of format " + format);
}

}  // namespace

Tape readTape(std::istream& in, std::string const& name) {
  Reader reader(name);
  std::string text;
  std::size_t line = 0;
  json last;
  bool started = false;
  while (std::getline(in, text)) {
    ++line;
    json record;
    try {
      record = json::parse(text);
    } catch (json::parse_error const& error) {
      reader.fail(line, std::string("not JSON: ") + error.what());
    }
    if (!started) {
      checkFirstLine(reader, record, line);
      started = true;
      continue;
    }
    if (!last.is_null()) {
      try {
        reader.add(last, line - 1);
      } catch (json::exception const& error) {
        reader.fail(line - 1, error.what());
      }
    }
    last = std::move(record);
  }
  if (in.bad())
    throw TapeError(name + ": cannot be read");
  if (!started)
    reader.fail(line + 1, "the tape is empty");
  if (last.is_null() || !last.is_object() || !last.contains("end"))
    reader.fail(line, "the tape has no end record: it was cut short");
  return reader.finish(last, line);
}
