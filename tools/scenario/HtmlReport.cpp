#include "tools/scenario/HtmlReport.h"

#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "host/NodeTypes.h"
#include "tools/scenario/GraphLayout.h"
#include "tools/scenario/NodeStyle.h"
#include "tools/scenario/ScenarioError.h"
#include "tools/scenario/TerminalEscape.h"
#include "tools/scenario/TraceWriter.h"

namespace {

char const* const kStyle = R"(
body { font-family: sans-serif; margin: 0; color: #222; }
header, main, nav { padding: 0 1.5rem; }
nav { display: flex; flex-wrap: wrap; gap: 0.4rem; align-items: center; padding-bottom: 0.5rem;
      border-bottom: 1px solid #ccc; position: sticky; top: 0; background: #fff; }
nav a { padding: 0.2rem 0.6rem; border: 1px solid #99a; border-radius: 0.3rem;
        text-decoration: none; color: #224; }
nav a[aria-current="step"] { background: #224; color: #fff; }
nav button { font-size: 1rem; }
.keys { color: #666; font-size: 0.9rem; }
.graph { overflow: auto; border: 1px solid #ddd; margin: 0.5rem 0; }
.graph svg { max-width: 100%; height: auto; }
.cut { color: #8a4b00; }
pre { background: #f6f6f6; padding: 0.6rem; overflow-x: auto; }
.legend span { display: inline-block; padding: 0.1rem 0.5rem; margin-right: 0.5rem;
               border: 1px solid #888; }
)";

char const* const kScript = R"(
(function () {
  var steps = document.querySelectorAll("section.step");
  var links = document.querySelectorAll("nav a[data-step]");
  var current = 1;
  function show(n) {
    if (n < 1 || n > steps.length) n = 1;
    current = n;
    for (var i = 0; i < steps.length; ++i) steps[i].hidden = (i + 1 !== n);
    for (var j = 0; j < links.length; ++j) {
      if (Number(links[j].dataset.step) === n) links[j].setAttribute("aria-current", "step");
      else links[j].removeAttribute("aria-current");
    }
    document.body.setAttribute("data-step", String(n));
  }
  function fromHash() {
    var match = /^#step-(\d+)$/.exec(location.hash);
    show(match ? Number(match[1]) : 1);
  }
  function go(n) {
    if (n >= 1 && n <= steps.length) location.hash = "#step-" + n;
  }
  window.addEventListener("hashchange", fromHash);
  document.getElementById("previous").addEventListener("click", function () { go(current - 1); });
  document.getElementById("next").addEventListener("click", function () { go(current + 1); });
  document.addEventListener("keydown", function (event) {
    if (event.key === "ArrowLeft" || event.key === "k") go(current - 1);
    if (event.key === "ArrowRight" || event.key === "j") go(current + 1);
  });
  fromHash();
})();
)";

// Text from the scenario or the library, for the page: escaped for the
// terminal first, so that control characters show as the text trace shows
// them, then for HTML.
std::string pageText(std::string const& text) {
  return escapeForHtml(escapeForTerminal(text));
}

GraphLayout::Marks marksOf(Trace::Step const& step) {
  GraphLayout::Marks marks;
  for (std::string const& parameter : step.changed)
    marks.changed.insert(NodeInfo(kExpressionNodeType, parameter));
  for (Trace::Event const& event : step.events) {
    if (auto const* announcement = std::get_if<DependencyManager::Announcement>(&event))
      marks.announced.insert(announcement->info);
  }
  for (std::string const& name : step.pending)
    marks.pending.insert(NodeInfo(kCallbackNodeType, name));
  return marks;
}

// The nodes of `graph` that `step` touched, and their parents.
DependencyGraph touchedPart(DependencyGraph const& graph, Trace::Step const& step,
                            GraphLayout::Marks const& marks) {
  std::set<NodeInfo> touched(marks.changed.begin(), marks.changed.end());
  touched.insert(marks.announced.begin(), marks.announced.end());
  touched.insert(step.updated.begin(), step.updated.end());
  DependencyGraph part;
  for (NodeInfo const& node : touched) {
    if (graph.contains(node))
      part.link(node, graph.parents(node));
  }
  return part;
}

}  // namespace

std::string escapeForHtml(std::string const& text) {
  std::string result;
  for (char c : text) {
    switch (c) {
      case '&':
        result += "&amp;";
        break;
      case '<':
        result += "&lt;";
        break;
      case '>':
        result += "&gt;";
        break;
      case '"':
        result += "&quot;";
        break;
      case '\'':
        result += "&#39;";
        break;
      default:
        result += c;
    }
  }
  return result;
}

HtmlReport::HtmlReport(std::string const& title, std::string const& description,
                       std::size_t maxBytes, std::string fileName)
    : title_(pageText(title)),
      description_(pageText(description)),
      maxBytes_(maxBytes),
      fileName_(std::move(fileName)),
      frameBytes_(page().size()) {}

void HtmlReport::add(Trace::Step const& step, DependencyGraph const& graph) {
  std::size_t const number = steps_ + 1;
  std::string const id = "step-" + std::to_string(number);
  std::string section = "<section class=\"step\" id=\"" + id + "\">\n<h2>Step " +
                        std::to_string(number) +
                        (step.title.empty() ? "" : ": " + pageText(step.title)) + "</h2>\n";
  section += graphPart(step, graph, number, section.size());
  section += "<pre class=\"trace\">" + escapeForHtml(TraceWriter::stepText(step, number, false)) +
             "</pre>\n</section>\n";
  std::string const link = "<a href=\"#" + id + "\" data-step=\"" + std::to_string(number) +
                           "\" title=\"" + pageText(step.title) + "\">Step " +
                           std::to_string(number) + "</a>\n";
  checkSize(section.size() + link.size());
  sections_ += section;
  links_ += link;
  ++steps_;
}

std::string HtmlReport::graphPart(Trace::Step const& step, DependencyGraph const& graph,
                                  std::size_t number, std::size_t before) {
  GraphLayout::Marks const marks = marksOf(step);
  // Counted, not listed: a step that touches little of a large graph costs
  // little.
  std::size_t const nodes = graph.nodeCount();
  if (nodes == 0)
    return "<p class=\"cut\">The graph has no node after this step: there is no picture.</p>\n";
  bool const cut = nodes > kWholeGraphNodeLimit;
  DependencyGraph const part = cut ? touchedPart(graph, step, marks) : DependencyGraph();
  DependencyGraph const& shown = cut ? part : graph;
  std::size_t const shownNodes = shown.nodeCount();
  std::string text;
  if (cut) {
    text += "<p class=\"cut\">The graph has " + std::to_string(nodes) + " nodes, more than " +
            std::to_string(kWholeGraphNodeLimit) + ": the picture shows only the " +
            std::to_string(shownNodes) + " nodes this step touched and their parents.</p>\n";
  }
  std::size_t const elements = shownNodes + shown.edgeCount();
  if (elements > kPictureElementLimit) {
    return text + "<p class=\"cut\">The picture would have " + std::to_string(shownNodes) +
           " nodes and " + std::to_string(shown.edgeCount()) + " edges, more than " +
           std::to_string(kPictureElementLimit) + " in all: it is left out.</p>\n";
  }
  checkSize(before + text.size() + elements * kMinSvgBytesPerElement);
  return text + "<div class=\"graph\">" +
         layout_.svg(shown, marks, "s" + std::to_string(number) + "-") + "</div>\n";
}

void HtmlReport::checkSize(std::size_t more) const {
  std::size_t const page = frameBytes_ + links_.size() + sections_.size();
  if (more > maxBytes_ || page > maxBytes_ - more) {
    throw ScenarioError(fileName_, "step " + std::to_string(steps_ + 1),
                        "the HTML report would have more than the limit of " +
                            std::to_string(maxBytes_) + " bytes (--max-html-bytes)");
  }
}

std::string HtmlReport::page() const {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<title>" +
         title_ + "</title>\n<style>" + std::string(kStyle) + "</style>\n</head>\n<body>\n" +
         "<header>\n<h1>" + title_ + "</h1>\n<p class=\"description\">" + description_ + "</p>\n" +
         "<p class=\"legend\"><span style=\"background:" + nodeStyle(kCallbackNodeType).fill +
         "\">callback</span><span style=\"background:" + nodeStyle(kExpressionNodeType).fill +
         "\">expression parameter</span><span style=\"background:" + kChangedFill +
         "\">changed in the step</span><span style=\"border:" + kAnnouncedBorderWidth +
         "px dashed " + kAnnouncedBorder +
         "\">announced in the step</span><span style=\"background:" + kPendingFill +
         "\">became pending</span></p>\n</header>\n"
         "<nav>\n<button id=\"previous\" type=\"button\">&larr; previous</button>\n" +
         links_ +
         "<button id=\"next\" type=\"button\">next &rarr;</button>\n"
         "<span class=\"keys\">keys: &larr; &rarr; (or k j)</span>\n</nav>\n<main>\n" +
         sections_ + "</main>\n<script>" + kScript + "</script>\n</body>\n</html>\n";
}

void showStep(Trace::Step const& step, DependencyGraph const& graph, TraceExplain* explained,
              HtmlReport* report, TraceWriter& writer) {
  if (!explained) {
    if (report)
      report->add(step, graph);
    writer.write(step);
    return;
  }
  Trace::Step const part = explained->step(step, graph);
  if (report)
    report->add(part, explained->graph(graph));
  writer.write(part);
}
