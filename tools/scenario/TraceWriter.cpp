#include "tools/scenario/TraceWriter.h"

#include <algorithm>
#include <new>
#include <sstream>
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

std::string joined(std::vector<std::string> const& texts) {
  if (texts.empty())
    return "(none)";
  std::string result;
  for (std::string const& text : texts)
    result += (result.empty() ? "" : ", ") + escapeForTerminal(text);
  return result;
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

json stepJson(Trace::Step const& step) {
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
  json affected = json::array();
  for (Trace::Affected const& entry : step.affected) {
    affected.push_back(json{{"callback", entry.callback},
                            {"parameters", entry.parameters},
                            {"changed", entry.changed}});
  }
  json result = json{{"title", step.title}};
  addEditsJson(result, step);
  result["changed"] = step.changed;
  result["events"] = events;
  result["updated"] = updated;
  result["failures"] = failures;
  result["pending"] = step.pending;
  result["affected"] = affected;
  if (!step.gone.empty()) {
    json gone = json::array();
    for (Trace::Gone const& entry : step.gone)
      gone.push_back(json{{"callback", entry.callback}, {"removedAt", entry.removedAt}});
    result["gone"] = gone;
  }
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
  std::string text;
  if (format_ == Format::kText)
    text = stepText(step, steps_ + 1, allAffected_) + "\n";
  else if (format_ == Format::kJson)
    text = (steps_ == 0 ? "\n    " : ",\n    ") + jsonText(stepJson(step), "    ");
  std::string const head = started_ ? std::string() : header();
  if (text.size() + head.size() > maxBytes_ - bytes_) {
    throw ScenarioError(fileName_, "step " + std::to_string(steps_ + 1), limitProblem());
  }
  bytes_ += head.size() + text.size();
  started_ = true;
  ++steps_;
  out_ << head << text;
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
    if (entry.changed || allAffected)
      out << "  affected     " << escapeForTerminal(entry.callback) << ": "
          << joined(entry.parameters) << "\n";
  }
  // A stream that could not grow sets its badbit instead of throwing.
  if (!out)
    throw std::bad_alloc();
  return out.str();
}

std::string TraceWriter::header() const {
  if (format_ == Format::kText && !description_.empty())
    return escapeForTerminal(description_) + "\n\n";
  if (format_ == Format::kJson)
    return "{\n  \"formatVersion\": " + std::to_string(kTraceFormatVersion) +
           ",\n  \"description\": " + jsonText(json(description_), "") + ",\n  \"steps\": [";
  return "";
}
