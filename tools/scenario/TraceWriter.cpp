#include "tools/scenario/TraceWriter.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/NodeTypes.h"
#include "tools/scenario/ScenarioError.h"
#include "tools/scenario/TerminalEscape.h"

namespace {

using json = nlohmann::ordered_json;

// Every name and text in the text trace comes from the scenario or from the
// library's messages about it, so each goes out through escapeForTerminal():
// no input can end a trace line early or drive the terminal.
std::string nodeText(NodeInfo const& node) {
  return escapeForTerminal(node.type()) + " " + escapeForTerminal(node.name());
}

// Writes the texts that `textOf` gives of `items`, each escaped, joined by
// ", "; "(none)" when there are none.
template <class Items, class TextOf>
void writeJoined(std::ostream& out, Items const& items, TextOf const& textOf) {
  if (items.empty())
    out << "(none)";
  char const* separator = "";
  for (auto const& item : items) {
    out << separator << escapeForTerminal(textOf(item));
    separator = ", ";
  }
}

std::string joined(std::vector<std::string> const& texts) {
  std::ostringstream out;
  writeJoined(out, texts, [](std::string const& text) -> std::string const& { return text; });
  // A stream that could not grow sets its badbit instead of throwing.
  if (!out)
    throw std::bad_alloc();
  return out.str();
}

json nodeJson(NodeInfo const& node) {
  return json{{"type", node.type()}, {"name", node.name()}};
}

json eventJson(Trace::Event const& event) {
  if (auto const* line = std::get_if<Trace::LogLine>(&event))
    return json{{"log", line->text}};
  auto const& announcement = std::get<DependencyManager::Announcement>(event);
  return json{{"nodeChanged", json{{"existing", announcement.existing},
                                   {"type", announcement.info.type()},
                                   {"name", announcement.info.name()}}}};
}

char const* roundName(Trace::Round round) {
  switch (round) {
    case Trace::Round::kExistingCallbacks:
      return "existingCallbacks";
    case Trace::Round::kNewCallbacks:
      return "newCallbacks";
    case Trace::Round::kUnknown:
      break;
  }
  return "unknown";
}

json causesJson(Trace::Causes const& causes) {
  json announced = json::array();
  for (Trace::Announced const& entry : causes.announced) {
    announced.push_back(json{
        {"existing", entry.existing}, {"object", entry.object}, {"round", roundName(entry.round)}});
    if (entry.objectRemoved)
      announced.back()["objectRemoved"] = true;
  }
  json result{{"announced", announced}, {"changedParents", causes.changedParents}};
  if (!causes.through.empty())
    result["through"] = causes.through;
  return result;
}

// The members of the objects and callbacks a step removed and added, in
// `result`, each only when the step has any.
void addEditsJson(json& result, Trace::Step const& step) {
  auto objectsJson = [](std::vector<Trace::ObjectEdit> const& edits, char const* others) {
    json list = json::array();
    for (Trace::ObjectEdit const& edit : edits)
      list.push_back(json{{"path", edit.path}, {others, edit.others}});
    return list;
  };
  if (!step.objectsRemoved.empty() || !step.objectsAdded.empty())
    result["objects"] = json{{"removed", objectsJson(step.objectsRemoved, "below")},
                             {"added", objectsJson(step.objectsAdded, "above")}};
  if (!step.callbacksRemoved.empty() || !step.callbacksAdded.empty())
    result["callbacks"] =
        json{{"removed", step.callbacksRemoved}, {"added", step.callbacksAdded}};
}

// The members of the JSON step before "affected", in their order.
json stepHeadJson(Trace::Step const& step) {
  json events = json::array();
  for (Trace::Event const& event : step.events)
    events.push_back(eventJson(event));
  json updated = json::array();
  for (std::size_t i = 0; i < step.updated.size(); ++i) {
    json entry = nodeJson(step.updated[i]);
    if (i < step.causes.size())
      entry["causes"] = causesJson(step.causes[i]);
    updated.push_back(entry);
  }
  json failures = json::array();
  for (PropagatingDependencyManager::Failure const& failure : step.failures) {
    json entry = nodeJson(failure.node);
    entry["code"] = failure.status.code;
    entry["message"] = failure.status.message;
    failures.push_back(entry);
  }
  json result = json{{"title", step.title}};
  addEditsJson(result, step);
  result["changed"] = step.changed;
  result["events"] = events;
  result["updated"] = updated;
  result["failures"] = failures;
  result["pending"] = step.pending;
  return result;
}

// The causes of the update of each callback that the pass of `step`
// updated, by name; the first update counts. Made once per step, since a
// search per pending callback would take callbacks times updates.
std::unordered_map<std::string, Trace::Causes const*> causesOfCallbacks(Trace::Step const& step) {
  std::unordered_map<std::string, Trace::Causes const*> causes;
  for (std::size_t i = 0; i < step.updated.size() && i < step.causes.size(); ++i) {
    if (step.updated[i].type() == kCallbackNodeType)
      causes.emplace(step.updated[i].name(), &step.causes[i]);
  }
  return causes;
}

// What the text says after an object that a step removed from the model,
// which the agent still remembers.
constexpr char kRemovedObject[] = " (removed from the model; the agent remembers it)";

// The objects a step removed and added, in words.
std::string objectEditsText(Trace::Step const& step) {
  std::string text;
  auto add = [&text](char const* what, std::vector<Trace::ObjectEdit> const& edits,
                     char const* others) {
    if (edits.empty())
      return;
    text += (text.empty() ? "" : "; ") + std::string(what);
    for (std::size_t i = 0; i < edits.size(); ++i) {
      text += (i == 0 ? " " : ", ") + escapeForTerminal(edits[i].path);
      if (edits[i].others > 0)
        text += " (and " + std::to_string(edits[i].others) + others + ")";
    }
  };
  add("removed", step.objectsRemoved, " below");
  add("added", step.objectsAdded, " above");
  return text;
}

// The callbacks a step removed and added, in words.
std::string callbackEditsText(Trace::Step const& step) {
  std::string text;
  if (!step.callbacksRemoved.empty())
    text = "removed " + joined(step.callbacksRemoved);
  if (!step.callbacksAdded.empty())
    text += (text.empty() ? "added " : "; added ") + joined(step.callbacksAdded);
  return text;
}

}  // namespace

std::string causesText(Trace::Causes const& causes) {
  std::string text;
  auto add = [&text](std::string const& cause) { text += (text.empty() ? "" : "; ") + cause; };
  for (Trace::Announced const& entry : causes.announced) {
    switch (entry.round) {
      case Trace::Round::kExistingCallbacks:
        add("announced for changed object " + escapeForTerminal(entry.object) +
            (entry.objectRemoved ? kRemovedObject : ""));
        break;
      case Trace::Round::kNewCallbacks:
        add("announced as new callback for " + escapeForTerminal(entry.object) +
            (entry.objectRemoved ? kRemovedObject : ""));
        break;
      case Trace::Round::kUnknown:
        add("announced");
        break;
    }
  }
  for (std::size_t i = 0; i < causes.changedParents.size(); ++i) {
    std::string cause = escapeForTerminal(causes.changedParents[i]) + " changed";
    if (i < causes.through.size() && !causes.through[i].empty()) {
      for (std::size_t j = 0; j < causes.through[i].size(); ++j)
        cause += (j == 0 ? ", through " : ", then ") + escapeForTerminal(causes.through[i][j]);
    }
    add(cause);
  }
  return text;
}

namespace {

// `value` as JSON text, with `indent` more spaces before every line after
// the first; text that is not UTF-8 is replaced, as in the rest of the
// document.
std::string jsonText(json const& value, std::string const& indent) {
  std::string const text = value.dump(2, ' ', false, json::error_handler_t::replace);
  std::string result;
  for (char const c : text) {
    result += c;
    if (c == '\n')
      result += indent;
  }
  return result;
}

// The indentation of the members of a step, an element of the document's
// "steps".
constexpr char kMemberIndent[] = "      ";

// Writes `affected` as the value of the step's member "affected", laid out
// as jsonText(value, kMemberIndent) would lay out the array, one name at a
// time: at the main shape the names are most of the step.
void writeAffectedJson(std::ostream& out, std::vector<Trace::Affected> const& affected) {
  if (affected.empty()) {
    out << "[]";
    return;
  }
  std::string const entryIndent = std::string(kMemberIndent) + "  ";
  std::string const memberIndent = entryIndent + "  ";
  std::string const nameIndent = memberIndent + "  ";
  char const* entrySeparator = "[\n";
  for (Trace::Affected const& entry : affected) {
    out << entrySeparator << entryIndent << "{\n"
        << memberIndent << "\"callback\": " << jsonText(json(entry.callback), "") << ",\n"
        << memberIndent << "\"parameters\": ";
    if (entry.parameters->empty()) {
      out << "[]";
    } else {
      char const* nameSeparator = "[\n";
      for (ParameterPath const& parameter : *entry.parameters) {
        out << nameSeparator << nameIndent << jsonText(json(parameter.str()), "");
        nameSeparator = ",\n";
      }
      out << "\n" << memberIndent << "]";
    }
    out << ",\n" << memberIndent << "\"changed\": " << (entry.changed ? "true" : "false") << "\n"
        << entryIndent << "}";
    entrySeparator = ",\n";
  }
  out << "\n" << kMemberIndent << "]";
}

// Writes `step` as an element of the document's "steps", as
// jsonText(value, "    ") would lay out the step's object whole.
void writeStepJson(std::ostream& out, Trace::Step const& step) {
  char const* separator = "{\n";
  auto member = [&](std::string const& key) {
    out << separator << kMemberIndent << jsonText(json(key), "") << ": ";
    separator = ",\n";
  };
  json const head = stepHeadJson(step);
  for (auto const& item : head.items()) {
    member(item.key());
    out << jsonText(item.value(), kMemberIndent);
  }
  member("affected");
  writeAffectedJson(out, step.affected);
  if (!step.gone.empty()) {
    json gone = json::array();
    for (Trace::Gone const& entry : step.gone)
      gone.push_back(json{{"callback", entry.callback}, {"removedAt", entry.removedAt}});
    member("gone");
    out << jsonText(gone, kMemberIndent);
  }
  out << "\n    }";
}

// A stream buffer that keeps what is put into it in blocks, so that a step
// is held once, without the copies that a string growing to its size
// makes (at the main shape a step's names are some 100 MB). Past `keep`
// bytes it only counts: a step that long is not written. A block that
// cannot be had sets the stream's badbit.
class StepBuffer : public std::streambuf {
 public:
  explicit StepBuffer(std::size_t keep) : keep_(keep) {}

  // The bytes put in.
  std::size_t size() const { return (full_.size() + dropped_) * kBlockBytes + (pptr() - pbase()); }

  // Writes what the buffer holds to `out`. REQUIRES: size() <= keep.
  void writeTo(std::ostream& out) const {
    for (std::unique_ptr<char[]> const& block : full_)
      out.write(block.get(), kBlockBytes);
    out.write(pbase(), pptr() - pbase());
  }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof()))
      return traits_type::not_eof(c);
    if (current_ && size() > keep_) {
      ++dropped_;  // the block is used again, to count what follows
    } else {
      std::unique_ptr<char[]> block(new char[kBlockBytes]);
      if (current_)
        full_.push_back(std::move(current_));
      current_ = std::move(block);
    }
    setp(current_.get(), current_.get() + kBlockBytes);
    return sputc(traits_type::to_char_type(c));
  }

 private:
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 16;
  std::size_t keep_;
  std::vector<std::unique_ptr<char[]>> full_;
  std::unique_ptr<char[]> current_;
  std::size_t dropped_ = 0;  // blocks counted, not kept
};

}  // namespace

TraceWriter::TraceWriter(std::ostream& out, Format format, std::string description,
                         std::size_t maxBytes, std::string fileName, bool allAffected)
    : out_(out),
      format_(format),
      description_(std::move(description)),
      maxBytes_(maxBytes),
      fileName_(std::move(fileName)),
      allAffected_(allAffected) {}

void TraceWriter::write(Trace::Step const& step) {
  std::size_t const number = steps_ + 1;
  std::string const head = started_ ? std::string() : header();
  StepBuffer buffer(maxBytes_ - bytes_);
  std::ostream made(&buffer);
  if (format_ == Format::kText) {
    writeStepText(made, step, number, allAffected_);
    made << "\n";
  } else if (format_ == Format::kJson) {
    made << (number == 1 ? "\n    " : ",\n    ");
    writeStepJson(made, step);
  }
  if (!made)
    throw std::bad_alloc();
  if (buffer.size() + head.size() > maxBytes_ - bytes_)
    throw ScenarioError(fileName_, "step " + std::to_string(number), limitProblem());
  bytes_ += head.size() + buffer.size();
  started_ = true;
  ++steps_;
  out_ << head;
  buffer.writeTo(out_);
}

void TraceWriter::finish() {
  std::string text = started_ ? std::string() : header();
  if (format_ == Format::kJson)
    text += std::string(steps_ == 0 ? "]" : "\n  ]") + "\n}\n";
  if (text.size() > maxBytes_ - bytes_)
    throw ScenarioError(fileName_, "after the last step", limitProblem());
  bytes_ += text.size();
  started_ = true;
  out_ << text;
}

std::string TraceWriter::limitProblem() const {
  return "the trace would have more than the limit of " + std::to_string(maxBytes_) +
         " bytes (--max-trace-bytes)";
}

std::string TraceWriter::stepText(Trace::Step const& step, std::size_t number, bool allAffected) {
  std::ostringstream out;
  writeStepText(out, step, number, allAffected);
  // A stream that could not grow sets its badbit instead of throwing.
  if (!out)
    throw std::bad_alloc();
  return out.str();
}

void TraceWriter::writeStepText(std::ostream& out, Trace::Step const& step, std::size_t number,
                                bool allAffected) {
  out << "Step " << number << (step.title.empty() ? "" : ": " + escapeForTerminal(step.title))
      << "\n";
  if (!step.objectsRemoved.empty() || !step.objectsAdded.empty())
    out << "  objects      " << objectEditsText(step) << "\n";
  if (!step.callbacksRemoved.empty() || !step.callbacksAdded.empty())
    out << "  callbacks    " << callbackEditsText(step) << "\n";
  out << (step.changedParentsOnly ? "  changedParents  " : "  changed      ")
      << joined(step.changed) << "\n";
  for (Trace::Event const& event : step.events) {
    if (auto const* line = std::get_if<Trace::LogLine>(&event)) {
      out << "  log          " << escapeForTerminal(line->text) << "\n";
    } else {
      auto const& announcement = std::get<DependencyManager::Announcement>(event);
      out << "  nodeChanged  existing=" << (announcement.existing ? "true " : "false") << " "
          << nodeText(announcement.info) << "\n";
    }
  }
  for (NodeInfo const& node : step.updated)
    out << "  updated      " << nodeText(node) << "\n";
  for (PropagatingDependencyManager::Failure const& failure : step.failures) {
    out << "  failed       " << nodeText(failure.node) << ": code " << failure.status.code << " "
        << escapeForTerminal(failure.status.message) << "\n";
  }
  if (step.pending.empty() && step.gone.empty())
    out << "  pending      (none)\n";
  for (Trace::Gone const& entry : step.gone) {
    out << "  gone         " << escapeForTerminal(entry.callback) << "  removed from the pool at step "
        << entry.removedAt << "\n";
  }
  std::unordered_map<std::string, Trace::Causes const*> const causes = causesOfCallbacks(step);
  for (std::string const& name : step.pending) {
    out << "  pending      " << escapeForTerminal(name);
    auto const found = causes.find(name);
    if (found != causes.end())
      out << "  because " << causesText(*found->second);
    out << "\n";
  }
  for (Trace::Affected const& entry : step.affected) {
    if (!entry.changed && !allAffected)
      continue;
    out << "  affected     " << escapeForTerminal(entry.callback) << ": ";
    writeJoined(out, *entry.parameters, [](ParameterPath const& parameter) { return parameter.str(); });
    out << "\n";
  }
}

std::string TraceWriter::header() const {
  if (format_ == Format::kText && !description_.empty())
    return escapeForTerminal(description_) + "\n\n";
  if (format_ == Format::kJson)
    return "{\n  \"formatVersion\": " + std::to_string(kTraceFormatVersion) +
           ",\n  \"description\": " + jsonText(json(description_), "") + ",\n  \"steps\": [";
  return "";
}
