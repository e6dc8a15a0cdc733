/*
 * Renders a whole trace in two forms, indented text lines for people and a JSON value. Both walk
 * the steps in order and, within a step, take events, updates, failures, pending callbacks and
 * affected parameters in the same sequence. The text form escapes strings as it prints them, while
 * the JSON form stores them as they are.
 */
#include "tools/scenario/TraceOutput.h"

#include <string>
#include <variant>
#include <vector>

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
  // The separator goes in only once something has been written, so a and b give "a, b" with no
  // comma at either end.
  for (std::string const& text : texts)
    result += (result.empty() ? "" : ", ") + escapeForTerminal(text);
  return result;
}

json nodeJson(NodeInfo const& node) {
  // Each inner pair starts with a string, which makes the library build an object instead of an
  // array of arrays.
  return json{{"type", node.type()}, {"name", node.name()}};
}

json eventJson(Trace::Event const& event) {
  if (auto const* line = std::get_if<Trace::LogLine>(&event))
    return json{{"log", line->text}};
  // Reached only when the event is not a log line; std::get would throw if the variant held a
  // further alternative.
  auto const& announcement = std::get<DependencyManager::Announcement>(event);
  return json{{"nodeChanged", json{{"existing", announcement.existing},
                                   {"type", announcement.info.type()},
                                   {"name", announcement.info.name()}}}};
}

json stepJson(Trace::Step const& step) {
  // Created as an array explicitly, since a default json value is null and a step without events
  // would then show null instead of [].
  json events = json::array();
  for (Trace::Event const& event : step.events)
    events.push_back(eventJson(event));
  json updated = json::array();
  for (NodeInfo const& node : step.updated)
    updated.push_back(nodeJson(node));
  json failures = json::array();
  for (PropagatingDependencyManager::Failure const& failure : step.failures) {
    // The failure extends the node's own object, so its members come out as type, name, code,
    // message.
    json entry = nodeJson(failure.node);
    entry["code"] = failure.status.code;
    entry["message"] = failure.status.message;
    failures.push_back(entry);
  }
  json affected = json::array();
  for (Trace::Affected const& entry : step.affected)
    affected.push_back(json{{"callback", entry.callback}, {"parameters", entry.parameters}});
  // ordered_json keeps insertion order, so the order written here is the order in the output.
  return json{{"title", step.title},  {"events", events},        {"updated", updated},
              {"failures", failures}, {"pending", step.pending}, {"affected", affected}};
}

}  // namespace

void writeTraceText(Trace const& trace, std::ostream& out) {
  if (!trace.description.empty())
    out << escapeForTerminal(trace.description) << "\n\n";
  for (std::size_t i = 0; i < trace.steps.size(); ++i) {
    Trace::Step const& step = trace.steps[i];
    // Steps count from 1, so index 0 prints "Step 1"; an empty title drops the colon too.
    out << "Step " << i + 1 << (step.title.empty() ? "" : ": " + escapeForTerminal(step.title))
        << "\n";
    for (Trace::Event const& event : step.events) {
      if (auto const* line = std::get_if<Trace::LogLine>(&event)) {
        out << "  log          " << escapeForTerminal(line->text) << "\n";
      } else {
        auto const& announcement = std::get<DependencyManager::Announcement>(event);
        // The blank after "true" pads it to the width of "false", so the nodes line up.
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
    // Written even when nothing is pending, unlike the other groups, which print no line when
    // empty.
    out << "  pending      " << joined(step.pending) << "\n";
    for (Trace::Affected const& entry : step.affected)
      out << "  affected     " << escapeForTerminal(entry.callback) << ": "
          << joined(entry.parameters) << "\n";
    out << "\n";
  }
}

// Only builds the value; text that is not UTF-8 is accepted here, and how it is treated is decided
// by the caller's dump().
json traceJson(Trace const& trace) {
  json steps = json::array();
  for (Trace::Step const& step : trace.steps)
    steps.push_back(stepJson(step));
  return json{{"description", trace.description}, {"steps", steps}};
}
