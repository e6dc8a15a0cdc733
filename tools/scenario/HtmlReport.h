#ifndef VORN_TOOLS_SCENARIO_HTML_REPORT_H_
#define VORN_TOOLS_SCENARIO_HTML_REPORT_H_

#include <cstddef>
#include <string>
#include <vector>

#include "tools/scenario/Trace.h"

// The number of nodes up to which a step's picture shows its whole graph.
// A larger graph is cut down to the nodes the step touched (its changed
// parameters, and the nodes announced or updated) and their parents, and
// the picture says so.
constexpr std::size_t kWholeGraphNodeLimit = 200;

// A trace as one self-contained HTML page (no network, no external script,
// style or font): `description`, then one section per step of `steps`, id
// "step-N" (from 1), with its trace as TraceWriter::stepText() gives it (the
// causes with the pending marks) and its dependency graph as inline SVG laid
// out by GraphLayout, marked with the step's changed parameters, announced
// nodes and pending callbacks. A small inline script shows one step at a
// time: the URL fragment #step-N selects it, the step links, the previous
// and next buttons and the keys Left/Right (or k/j) move between steps.
// Without the script every step shows. Every text from the scenario or the
// library is escaped for HTML.
// Throws std::runtime_error when Graphviz fails.
std::string htmlReport(std::string const& description, std::vector<Trace::Snapshot> const& steps);

// `text` escaped for HTML text and attribute values: & < > " ' as character
// references.
std::string escapeForHtml(std::string const& text);

#endif  // VORN_TOOLS_SCENARIO_HTML_REPORT_H_
