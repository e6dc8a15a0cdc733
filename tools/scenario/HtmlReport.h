#ifndef VORN_TOOLS_SCENARIO_HTML_REPORT_H_
#define VORN_TOOLS_SCENARIO_HTML_REPORT_H_

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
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
// a larger picture is left out, and the step's section says so and points
// to the focus view.
constexpr std::size_t kPictureElementLimit = 10000;

// The most nodes and edges, counted together, that the picture of the part
// of a graph a step touched shows: a larger part tells less than the focus
// view, which the section points to instead.
constexpr std::size_t kTouchedElementLimit = 500;

// The most callbacks of one step whose --explain lines the page holds: each
// goes through the whole step, so more would make a step's time grow with
// the square of its size.
constexpr std::size_t kExplainedCallbacks = 100;

// The fewest bytes of SVG that a node or an edge of a picture takes, so
// that a picture that cannot fit into the page's limit is refused before
// it is laid out.
constexpr std::size_t kMinSvgBytesPerElement = 100;

// A trace as one self-contained HTML page (no network, no external script,
// style or font), made step by step as the run goes: the description, then
// one section per step, id "step-N" (from 1), with its trace as
// TraceWriter::stepText() gives it (the causes with the pending marks), a
// list of what the step did that a picture cannot show (objects removed
// from and added to the model and callbacks added to or removed from the
// pool, as the step tells them, callbacks without a node, nodes and edges
// that went), and its dependency graph as inline SVG laid out by GraphLayout,
// marked with the step's changed parameters, announced nodes, pending
// callbacks and, ghosted, the nodes and edges that went (a step after which
// the graph has no node has no picture, and says so). Each node of a
// picture can be focused, and its <title> is its full name.
//
// The page also holds the run as data for its script (report/report.js):
// a table of every node the run named, and per step the nodes and edges
// that came and went, the marks, the causes of each updated node (with,
// where expressions read parameters, its chains of "EXRF" nodes from the
// changed parameters) and the --explain lines of each updated callback (of the first
// kExplainedCallbacks of a step). The script shows one step at a
// time (the URL fragment #step-N, previous and next, a step number, a
// slider, the steps where something happened, the keys Left/Right or k/j),
// tells a node's name and causes on hover or focus, highlights a clicked
// node's parents and children, and its chains from the changed
// parameters, with its --explain lines, and draws the
// neighbourhood of a node chosen by name to a chosen depth (the focus view)
// from the step's graph, with counts of what it leaves out. Without the
// script every step shows. Every text from the scenario or the library is
// escaped for HTML.
//
// The page keeps its text, its table of nodes and the graph after the last
// step added; the page may hold at most `maxBytes` bytes (see
// ScenarioLimits).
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
  // What the `number`th step changed in the graph, against previous_.
  struct Change {
    std::vector<NodeInfo> added;
    std::vector<NodeInfo> removed;
    std::vector<std::pair<NodeInfo, NodeInfo>> addedEdges;    // (parent, child)
    std::vector<std::pair<NodeInfo, NodeInfo>> removedEdges;  // (parent, child)
  };

  // The part of the step's section, the `number`th, that shows `graph`: the
  // picture, with notes on what it leaves out. `before` is the bytes of the
  // section before it, counted with the picture's least size against the
  // limit before the picture is laid out.
  std::string graphPart(Trace::Step const& step, DependencyGraph const& graph, Change const& change,
                        std::size_t number, std::size_t before);

  // What changed from `before` to `after`.
  static Change changeOf(DependencyGraph const& before, DependencyGraph const& after);

  // The step as data for the page's script (a JSON object).
  std::string stepData(Trace::Step const& step, DependencyGraph const& graph, Change const& change,
                       std::size_t number);

  // The chains of edges from the changed parameters of `causes` down to
  // the node they caused to be updated, each the numbers of its nodes from
  // the changed one, without that node: none when no expression read a
  // parameter. A chain with a node `graph` lacks is left out.
  std::vector<std::vector<std::size_t>> chainsOf(Trace::Causes const& causes, DependencyGraph const& graph);

  // The number of `node` in the page's table of nodes, which gains it when
  // it is new.
  std::size_t numberOf(NodeInfo const& node);

  // The page of `steps` steps with the given sections, nodes' and steps'
  // data, and the legend of marksUsed_.
  std::string framed(std::size_t steps, std::string const& sections, std::string const& nodes,
                     std::string const& stepsData) const;

  // The bytes of framed(steps, "", "", "").
  std::size_t frameBytes(std::size_t steps) const;

  // The page's bytes so far, with the next step counted, `more` included.
  // Throws ScenarioError when they pass maxBytes_.
  void checkSize(std::size_t more) const;

  std::string title_;        // as the page shows it
  std::string description_;  // as the page shows it
  std::size_t maxBytes_;
  std::string fileName_;
  GraphLayout layout_;
  std::string sections_;  // the steps' sections
  std::string stepsData_;                    // the steps' data, JSON objects and commas
  std::map<NodeInfo, std::size_t> numbers_;  // the table of nodes
  std::string nodesData_;                    // the table as JSON arrays and commas
  DependencyGraph previous_;                 // the graph after the last step added
  std::set<std::string> marksUsed_;          // what the pictures drew, for the legend
  std::size_t steps_ = 0;
  // The bytes of the page without its steps, for the legend and the number
  // of digits of the step count they were counted for: they change seldom.
  struct Frame {
    std::set<std::string> marks;
    std::size_t digits;
    std::size_t bytes;
  };
  mutable std::optional<Frame> frame_;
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
