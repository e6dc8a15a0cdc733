/*
 * Reads a tape line by line into a Tape, refusing it at the first fault it finds. readTape()
 * bounds a line's nesting, parses it and holds the record back until the next line arrives, so
 * that the last record goes to Reader::finish() and those between it and the first line go to
 * Reader::add(). Reader keeps a stack of the running calls, which decides where a new record is
 * filed and which call an end record may close.
 */
#include "tools/replay/Tape.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "formats/TapeFormat.h"
#include "formats/TapeOperation.h"

namespace {

using json = nlohmann::json;

// The member `key` of `record` as a whole number from `least`, or nothing
// when it is missing. A number with a fraction or an exponent (1.0, 1e44) is
// refused, not rounded: nlohmann reads it as a double, which need not fit.
template <class Fail>
std::optional<std::size_t> wholeNumber(json const& record, char const* key, std::size_t least,
                                       Fail const& fail) {
  auto const found = record.find(key);
  if (found == record.end())
    return std::nullopt;
  // nlohmann stores a whole number without a sign as unsigned, so -1 and 1.0 fail the type test
  // before get() could convert them. `fail` must throw, or the refused value would be returned.
  if (!found->is_number_unsigned() || found->get<std::uint64_t>() < least)
    fail("\"" + std::string(key) + "\" is a whole number from " + std::to_string(least) + ", not " +
         found->dump());
  return static_cast<std::size_t>(found->get<std::uint64_t>());
}

// Refuses `text` when it nests arrays and objects deeper than
// kTapeJsonDepthLimit, before it is parsed, so that no walk over a value
// goes deeper.
template <class Fail>
void checkDepth(std::string const& text, Fail const& fail) {
  // Brackets inside a string do not nest, and an escaped quote does not end the string: ["a\"["]
  // is one deep.
  std::size_t depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char const c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kTapeJsonDepthLimit)
        fail("the record nests arrays and objects deeper than " +
             std::to_string(kTapeJsonDepthLimit) + ", more than a tape's records do");
    } else if ((c == ']' || c == '}') && depth > 0) {
      // An unmatched closing bracket is left for the parser to refuse, as lowering a depth of 0
      // would wrap round.
      --depth;
    }
  }
}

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

  // Reads the member `key` of the record of line `line` with wholeNumber().
  std::optional<std::size_t> number(json const& record, char const* key, std::size_t least,
                                    std::size_t line) const {
    return wholeNumber(record, key, least, [&](std::string const& what) { fail(line, what); });
  }

  Tape finish(json const& end, std::size_t line) {
    if (!open_.empty())
      fail(line, "call " + std::to_string(tape_.events[open_.back()].call) + " never ended");
    if (end.value("end", "") == "size limit")
      fail(line, "the tape ended at its size limit; what it left out cannot be played back");
    // A missing count is an empty optional, unequal to any number, so it is refused like a wrong
    // one.
    if (end.value("end", "") != "complete" || number(end, "calls", 0, line) != calls_)
      fail(line, "the end record does not say \"complete\" with the " + std::to_string(calls_) +
                     " calls of the tape");
    return std::move(tape_);
  }

 private:
  Tape::Event event(Tape::Event::Kind kind, json const& arguments, std::size_t line) const {
    Tape::Event made;
    made.kind = kind;
    // For a log line this is the last call started; addEnd() replaces it with the number of the
    // call that ends.
    made.call = calls_;
    made.line = line;
    made.arguments = arguments;
    return made;
  }

  // Puts the event last into the innermost open call, or the top.
  void place(Tape::Event made) {
    // Records refer to one another by index, since a pointer would dangle when `events` grows.
    std::size_t const index = tape_.events.size();
    tape_.events.push_back(std::move(made));
    (open_.empty() ? tape_.top : tape_.events[open_.back()].inside).push_back(index);
  }

  void addLog(json const& text, std::size_t line) {
    place(event(Tape::Event::Kind::kLog, text, line));
    tape_.logged = true;
  }

  void addCall(json const& record, std::size_t line) {
    std::size_t const called = number(record, "n", 1, line).value_or(0);
    // A missing number became 0, which is never due, as calls count from 1.
    if (called != calls_ + 1)
      fail(line, "call " + std::to_string(called) + " where call " + std::to_string(calls_ + 1) +
                     " was due");
    if (!record["call"].is_string() || !record.contains("args") || !record["args"].is_object())
      fail(line, "a call has its operation and its arguments");
    if (open_.size() == kTapeCallDepthLimit)
      fail(line, "calls nest deeper than " + std::to_string(kTapeCallDepthLimit) +
                     ", more than a host's calls do");
    // Counted before event() runs, which stamps the record with calls_.
    ++calls_;
    if (!tapeOperation(record["call"].get_ref<std::string const&>()))
      fail(line, "\"call\" names no operation of a tape: " + record["call"].dump());
    Tape::Event made = event(Tape::Event::Kind::kCall, record["args"], line);
    made.byHost = record.value("by", "") == "host";
    made.operation = record["call"];
    place(std::move(made));
    // Opened only after place(), which would otherwise file the call inside itself.
    open_.push_back(tape_.events.size() - 1);
  }

  void addEnd(json const& record, std::size_t line) {
    std::size_t const ended = number(record, "n", 1, line).value_or(0);
    // With call 2 running inside call 1, only 2 may end. The test for an empty stack comes first,
    // as back() needs an element.
    if (open_.empty() || tape_.events[open_.back()].call != ended)
      fail(line, "ends call " + std::to_string(ended) + ", which is not the innermost running");
    bool const threw = record.contains("threw");
    Tape::Event made = event(threw ? Tape::Event::Kind::kThrew : Tape::Event::Kind::kReturned,
                             threw ? record["threw"] : record["returned"], line);
    made.call = ended;
    std::size_t const call = open_.back();
    open_.pop_back();
    // The end record is about to take this index. It does not go through place(), so it is reached
    // by its call's `end` and stands in neither `inside` nor `top`.
    tape_.events[call].end = tape_.events.size();
    tape_.events.push_back(std::move(made));
  }

  std::string name_;
  Tape tape_;
  std::vector<std::size_t> open_;  // the running calls, innermost last
  // the calls started so far, and so the number of the latest
  std::size_t calls_ = 0;
};

// The first line names the format and its version; a tape of another
// version is refused with a message that says which it is.
void checkFirstLine(Reader const& reader, json const& record, std::size_t line) {
  std::string const format =
      std::string("\"") + kTapeFormatName + "\" version " + std::to_string(kTapeVersion);
  // The version's type is tested here because the comparisons below go by value, and nlohmann
  // finds 1 and 1.0 equal.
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
    checkDepth(text, [&](std::string const& what) { reader.fail(line, what); });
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
      // A member of the wrong type makes nlohmann throw its own exception, turned here into a
      // TapeError with the record's line. A TapeError from add() passes through unchanged.
      try {
        reader.add(last, line - 1);
      } catch (json::exception const& error) {
        reader.fail(line - 1, error.what());
      }
    }
    last = std::move(record);
  }
  // getline() stops alike at the end and at a read error, so the error is ruled out before the
  // tape is called empty or cut short.
  if (in.bad())
    throw TapeError(name + ": cannot be read");
  if (!started)
    reader.fail(line + 1, "the tape is empty");
  // `last` is still null when the tape held its first line alone.
  if (last.is_null() || !last.is_object() || !last.contains("end"))
    reader.fail(line, "the tape has no end record: it was cut short");
  return reader.finish(last, line);
}
