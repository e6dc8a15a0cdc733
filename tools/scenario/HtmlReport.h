#ifndef VORN_TOOLS_SCENARIO_HTML_REPORT_H_
#define VORN_TOOLS_SCENARIO_HTML_REPORT_H_

#include <cstddef>
#include <string>
#include <vector>

#include "inmemory/DependencyGraph.h"
#include "tools/scenario/GraphLayout.h"
#include "tools/scenario/Trace.h"
#include "tools/scenario/TraceExplain.h"
#include "tools/scenario/TraceWriter.h"

// The number of nodes up to which a step's picture shows its whole graph.
// A larger graph is cut down to the nodes the step touched (its changed
// parameters, and the nodes announced or updated) and their parents, and
// the picture says so.
constexpr std::size_t kWholeGraphNodeLimit = 200;

// The most nodes and edges, counted together, that one picture shows. The
// dot layout's time grows faster than the graph (docs/performance.md), so
// a larger picture is left out and the step's section says so.
constexpr std::size_t kPictureElementLimit = 10000;

// The fewest bytes of SVG that a node or an edge of a picture takes, so
// that a picture that cannot fit into the page's limit is refused before
// it is laid out.
constexpr std::size_t kMinSvgBytesPerElement = 100;

// A trace as one self-contained HTML page (no network, no external script,
// style or font), made step by step as the run goes: the description, then
// one section per step, id "step-N" (from 1), with its trace as
// TraceWriter::stepText() gives it (the causes with the pending marks) and
// its dependency graph as inline SVG laid out by GraphLayout, marked with
// the step's changed parameters, announced nodes and pending callbacks (a
// step after which the graph has no node has no picture, and says so). A
// small inline script shows one step at a time: the URL fragment #step-N
// selects it, the step links, the previous and next buttons and the keys
// Left/Right (or k/j) move between steps. Without the script every step
// shows. Every text from the scenario or the library is escaped for HTML.
//
// Only the page's text is kept, never a step's graph; the page may hold at
// most `maxBytes` bytes (see ScenarioLimits).
class HtmlReport {
 public:
  // `title` heads the page ("Scenario report"); `fileName` names the input
  // in the message about the limit.
  HtmlReport(std::string const& title, std::string const& description, std::size_t maxBytes,
             std::string fileName);

  HtmlReport(HtmlReport const&) = delete;
  HtmlReport& operator=(HtmlReport const&) = delete;

  // Adds the next step with `graph`, the dependency graph after it, which
  // is read during the call only. Throws ScenarioError, naming the step,
  // when the page would pass `maxBytes` (checked before the picture is laid
  // out, from kMinSvgBytesPerElement, and after), and then adds none of it;
  // throws std::runtime_error when Graphviz fails.
  void add(Trace::Step const& step, DependencyGraph const& graph);

  // The page, with every step added.
  std::string page() const;

 private:
  // The part of the step's section, the `number`th, that shows `graph`: the
  // picture, with notes on what it leaves out. `before` is the bytes of the
  // section before it, counted with the picture's least size against the
  // limit before the picture is laid out.
  std::string graphPart(Trace::Step const& step, DependencyGraph const& graph, std::size_t number,
                        std::size_t before);

  // The page's bytes so far, `more` included. Throws ScenarioError when
  // they pass maxBytes_.
  void checkSize(std::size_t more) const;

  std::string title_;        // as the page shows it
  std::string description_;  // as the page shows it
  std::size_t maxBytes_;
  std::string fileName_;
  GraphLayout layout_;
  std::string links_;     // the navigation's step links
  std::string sections_;  // the steps' sections
  std::size_t frameBytes_;  // the page's bytes without steps
  std::size_t steps_ = 0;
};

// `text` escaped for HTML text and attribute values: & < > " ' as character
// references.
std::string escapeForHtml(std::string const& text);

// Shows the next step of a run, `graph` being the graph after it: limited
// to a callback by `explained` when given, added to `report` when given and
// then written by `writer` (the report first, so that a step past the
// report's limit is not printed). Throws what the three throw.
void showStep(Trace::Step const& step, DependencyGraph const& graph, TraceExplain* explained,
              HtmlReport* report, TraceWriter& writer);

#endif  // VORN_TOOLS_SCENARIO_HTML_REPORT_H_
