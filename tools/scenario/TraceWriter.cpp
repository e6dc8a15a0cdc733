#include "tools/scenario/TraceWriter.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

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

json stepJson(Trace::Step const& step) {
  json events = json::array();
  for (Trace::Event const& event : step.events)
    events.push_back(eventJson(event));
  json updated = json::array();
  for (NodeInfo const& node : step.updated)
    updated.push_back(nodeJson(node));
  json failures = json::array();
  for (PropagatingDependencyManager::Failure const& failure : step.failures) {
    json entry = nodeJson(failure.node);
    entry["code"] = failure.status.code;
    entry["message"] = failure.status.message;
    failures.push_back(entry);
  }
  json affected = json::array();
  for (Trace::Affected const& entry : step.affected)
    affected.push_back(json{{"callback", entry.callback}, {"parameters", entry.parameters}});
  return json{{"title", step.title},  {"events", events},        {"updated", updated},
              {"failures", failures}, {"pending", step.pending}, {"affected", affected}};
}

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

void writeStepText(Trace::Step const& step, std::size_t number, std::ostream& out) {
  out << "Step " << number << (step.title.empty() ? "" : ": " + escapeForTerminal(step.title))
      << "\n";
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
  out << "  pending      " << joined(step.pending) << "\n";
  for (Trace::Affected const& entry : step.affected)
    out << "  affected     " << escapeForTerminal(entry.callback) << ": "
        << joined(entry.parameters) << "\n";
  out << "\n";
}

}  // namespace

TraceWriter::TraceWriter(std::ostream& out, Format format, std::string description,
                         std::size_t maxLines, std::string fileName)
    : out_(out),
      format_(format),
      description_(std::move(description)),
      maxLines_(maxLines),
      fileName_(std::move(fileName)) {}

void TraceWriter::write(Trace::Step const& step) {
  std::size_t const lines =
      2 + step.events.size() + step.updated.size() + step.failures.size() + step.affected.size();
  if (lines > maxLines_ - lines_)
    throw ScenarioError(fileName_, "step " + std::to_string(steps_ + 1),
                        "the trace would have more than the limit of " + std::to_string(maxLines_) +
                            " lines (--max-trace-lines)");
  lines_ += lines;
  ++steps_;
  start();
  if (format_ == Format::kText)
    writeStepText(step, steps_, out_);
  else if (format_ == Format::kJson)
    out_ << (steps_ == 1 ? "\n    " : ",\n    ") << jsonText(stepJson(step), "    ");
}

void TraceWriter::finish() {
  start();
  if (format_ == Format::kJson)
    out_ << (steps_ == 0 ? "]" : "\n  ]") << "\n}\n";
}

void TraceWriter::start() {
  if (started_)
    return;
  started_ = true;
  if (format_ == Format::kText && !description_.empty())
    out_ << escapeForTerminal(description_) << "\n\n";
  else if (format_ == Format::kJson)
    out_ << "{\n  \"description\": " << jsonText(json(description_), "") << ",\n  \"steps\": [";
}
