/*
 * Builds an HTML page from the steps of a trace: for each step a section of markup, and beside it
 * a JSON record for the page's script. HtmlReport::add() compares the step's graph with the one
 * kept from the step before, renders events, picture and trace, and keeps the result if the page
 * stays within its byte limit. Pictures and JSON name nodes by number, from one table that grows
 * as nodes are first met. page() then puts the gathered pieces into a frame whose legend follows
 * the marks used so far. Steps have to come in order, since each is compared with the last one
 * accepted.
 */
#include "tools/scenario/HtmlReport.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "host/NodeTypes.h"
#include "tools/scenario/GraphLayout.h"
#include "tools/scenario/NodeStyle.h"
#include "tools/scenario/ReportAssets.h"
#include "tools/scenario/ScenarioError.h"
#include "tools/scenario/TerminalEscape.h"
#include "tools/scenario/TraceExplain.h"
#include "tools/scenario/TraceWriter.h"

using json = nlohmann::json;

namespace {

// The most items of one kind that a step's list of events names; the rest
// are counted.
constexpr std::size_t kListedEvents = 20;

// The lines of a step's trace that show before it is opened.
constexpr std::size_t kShownTraceLines = 60;

// Text from the scenario or the library, for the page: escaped for the
// terminal first, so that control characters show as the text trace shows
// them, then for HTML.
std::string pageText(std::string const& text) {
  return escapeForHtml(escapeForTerminal(text));
}

// Not yet escaped for HTML: eventItems() and the tag callback in graphPart() do that when they put
// the name into markup. Escaping it here as well would show entities such as "&amp;lt;" on the
// page.
std::string fullName(NodeInfo const& node) {
  return escapeForTerminal(node.type()) + " " + escapeForTerminal(node.name());
}

// Fills the marks that the step itself records. `removed` and `removedEdges` stay empty here,
// because they come from comparing two graphs; graphPart() adds them.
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
  // A set, because one node may be changed, announced and updated in the same step and should be
  // looked up once.
  std::set<NodeInfo> touched(marks.changed.begin(), marks.changed.end());
  touched.insert(marks.announced.begin(), marks.announced.end());
  touched.insert(step.updated.begin(), step.updated.end());
  DependencyGraph part;
  for (NodeInfo const& node : touched) {
    // A marked node need not be in the graph, for instance a changed parameter that has no node.
    // It is skipped, so parents() is not asked about a node the graph lacks.
    if (graph.contains(node))
      part.link(node, graph.parents(node));
  }
  return part;
}

// JSON text that can stand inside a <script> element: '<' only occurs in
// strings, where \u003c reads back the same.
std::string scriptData(json const& value) {
  std::string result;
  for (char c : value.dump(-1, ' ', false, json::error_handler_t::replace)) {
    if (c == '<')
      result += "\\u003c";
    else
      result += c;
  }
  return result;
}

// The callbacks in the pool after `step`, in pool order.
std::vector<std::string> poolOf(Trace::Step const& step) {
  std::vector<std::string> names;
  for (Trace::Affected const& entry : step.affected)
    names.push_back(entry.callback);
  return names;
}

// One kind of event of the step's list: up to kListedEvents items of class
// `mark`, each `label`, a name and, when `notes` is not empty, the name's
// note, and a count of the rest.
std::string eventItems(char const* mark, char const* label, std::vector<std::string> const& names,
                       std::vector<std::string> const& notes = {}) {
  // `names` and `notes` come without HTML escaping, which happens here. When `notes` is given it
  // must be as long as `names`, since both are read at the same index. With 23 names, 20 are
  // listed and a last item says "and 3 more"; with none the result is empty.
  std::string items;
  for (std::size_t i = 0; i < names.size() && i < kListedEvents; ++i) {
    items += "<li class=\"" + std::string(mark) + "\">" + label + " <span class=\"name\">" +
             escapeForHtml(names[i]) + "</span>" +
             (notes.empty() ? "" : escapeForHtml(notes[i])) + "</li>\n";
  }
  if (names.size() > kListedEvents) {
    items += "<li class=\"" + std::string(mark) + "\">and " +
             std::to_string(names.size() - kListedEvents) + " more</li>\n";
  }
  return items;
}

// A step's trace for the page: its first kShownTraceLines lines, and the
// rest behind a line that opens them, so that a long trace neither hides
// the page below it nor takes the browser's time before it is asked for.
std::string traceText(std::string const& text) {
  // `end` is the offset just past the last line shown, so the two substr() calls split the text
  // without losing or repeating a byte.
  std::size_t end = 0;
  std::size_t lines = 0;
  while (end < text.size() && lines < kShownTraceLines) {
    // A last line without a newline runs to the end of the text, which also ends the loop.
    std::size_t const next = text.find('\n', end);
    end = next == std::string::npos ? text.size() : next + 1;
    ++lines;
  }
  std::string result = "<pre class=\"trace\">" + escapeForHtml(text.substr(0, end)) + "</pre>\n";
  if (end < text.size()) {
    // Lines are counted by their newlines. For 100 lines that each end in one, 60 show at once and
    // the summary speaks of the other 40.
    std::size_t const rest = static_cast<std::size_t>(
        std::count(text.begin() + static_cast<std::ptrdiff_t>(end), text.end(), '\n'));
    result += "<details class=\"trace-rest\"><summary>the trace's other " + std::to_string(rest) +
              " lines</summary>\n<pre class=\"trace\">" + escapeForHtml(text.substr(end)) +
              "</pre></details>\n";
  }
  return result;
}

// Gives names in the form eventItems() expects: escaped for the terminal, not yet for HTML.
std::vector<std::string> fullNames(std::vector<NodeInfo> const& nodes) {
  std::vector<std::string> names;
  names.reserve(nodes.size());
  for (NodeInfo const& node : nodes)
    names.push_back(fullName(node));
  return names;
}

std::vector<std::string> terminalTexts(std::vector<std::string> const& texts) {
  std::vector<std::string> result;
  result.reserve(texts.size());
  for (std::string const& text : texts)
    result.push_back(escapeForTerminal(text));
  return result;
}

// The objects of `edits`, as the page names them, into `paths`, and what
// came or went with each, into `notes`.
void objectItems(std::vector<Trace::ObjectEdit> const& edits, char const* others,
                 std::vector<std::string>& paths, std::vector<std::string>& notes) {
  // Both lists grow by one for each edit, an empty note included, so that they keep matching by
  // index. An edit with 3 others and the word "below" gets the note " (and 3 below)".
  for (Trace::ObjectEdit const& edit : edits) {
    paths.push_back(escapeForTerminal(edit.path));
    notes.push_back(edit.others == 0 ? ""
                                     : " (and " + std::to_string(edit.others) + " " + others + ")");
  }
}

// The step's list of what it did that a picture cannot show.
std::string eventsOf(Trace::Step const& step, std::vector<std::string> const& nodeless,
                     std::vector<NodeInfo> const& removedNodes, std::size_t removedEdges) {
  std::vector<std::string> removedObjects, removedNotes, addedObjects, addedNotes;
  objectItems(step.objectsRemoved, "below", removedObjects, removedNotes);
  objectItems(step.objectsAdded, "above", addedObjects, addedNotes);
  // A kind without items adds nothing, so a step with none of these events gives an empty string,
  // by which add() knows to leave out the whole list. Removed edges are given as a number, not by
  // name.
  return eventItems("object-removed", "object removed:", removedObjects, removedNotes) +
         eventItems("object-added", "object added:", addedObjects, addedNotes) +
         eventItems("callback-added", "callback added:", terminalTexts(step.callbacksAdded)) +
         eventItems("callback-removed", "callback removed:", terminalTexts(step.callbacksRemoved)) +
         eventItems("no-node", "callback without a node:", terminalTexts(nodeless)) +
         eventItems("node-removed", "node removed:", fullNames(removedNodes)) +
         (removedEdges == 0 ? std::string()
                            : "<li class=\"edge-removed\">" + std::to_string(removedEdges) +
                                  (removedEdges == 1 ? " edge" : " edges") + " removed</li>\n");
}

// A legend entry: a swatch styled `style`, then `text`.
std::string legendEntry(std::string const& mark, std::string const& style,
                        std::string const& text) {
  // The three strings go into the markup as they are, so they must be the program's own constants,
  // not text from a scenario.
  return "<li data-mark=\"" + mark + "\"><span class=\"swatch\" style=\"" + style + "\"></span>" +
         text + "</li>\n";
}

}  // namespace

// Quotes of both kinds are replaced too, so the result can stand in a quoted attribute as well as
// in text. Bytes of multi-byte UTF-8 characters match none of the cases and pass unchanged. It is
// not idempotent: a second pass would turn "&amp;" into "&amp;amp;".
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

// Title and description are escaped once, here; framed() inserts them as they are.
HtmlReport::HtmlReport(std::string const& title, std::string const& description,
                       std::size_t maxBytes, std::string fileName)
    : title_(pageText(title)),
      description_(pageText(description)),
      maxBytes_(maxBytes),
      fileName_(std::move(fileName)) {}

// Runs the same one-way comparison in both directions: what `after` has and `before` lacks was
// added, and the reverse was removed.
HtmlReport::Change HtmlReport::changeOf(DependencyGraph const& before,
                                        DependencyGraph const& after) {
  Change change;
  // The edges of `from` that `to` lacks, into `edges`, and its nodes that
  // `to` lacks, into `nodes`.
  auto lacking = [](DependencyGraph const& from, DependencyGraph const& to,
                    std::vector<NodeInfo>& nodes,
                    std::vector<std::pair<NodeInfo, NodeInfo>>& edges) {
    for (NodeInfo const& node : from.nodes()) {
      bool const kept = to.contains(node);
      if (!kept)
        nodes.push_back(node);
      // A node that `to` lacks has no parents there, so all its edges count as lacking. If A -> B
      // shrinks to A alone, both the node B and the edge from A to B are reported. Edges are found
      // from the child's side, which also catches those whose parent went while the child stayed.
      std::vector<NodeInfo> const parents = kept ? to.parents(node) : std::vector<NodeInfo>();
      std::set<NodeInfo> const present(parents.begin(), parents.end());
      for (NodeInfo const& parent : from.parents(node)) {
        if (!present.count(parent))
          edges.emplace_back(parent, node);
      }
    }
  };
  lacking(after, before, change.added, change.addedEdges);
  lacking(before, after, change.removed, change.removedEdges);
  return change;
}

// Turns the causes of one update into paths of node numbers for the page. Each path begins at a
// changed parameter and goes on through the names listed for it: a changed parent "a" with "b" and
// "c" in between gives the numbers of a, b and c, in that order.
std::vector<std::vector<std::size_t>> HtmlReport::chainsOf(Trace::Causes const& causes,
                                                           DependencyGraph const& graph) {
  std::vector<std::vector<std::size_t>> chains;
  if (causes.through.empty())
    return chains;
  // changedParents[i] belongs with through[i]; stopping at the shorter list keeps both indexes
  // valid.
  for (std::size_t i = 0; i < causes.changedParents.size() && i < causes.through.size(); ++i) {
    std::vector<NodeInfo> chain{NodeInfo(kExpressionNodeType, causes.changedParents[i])};
    for (std::string const& name : causes.through[i])
      chain.emplace_back(kExpressionNodeType, name);
    // A path with a node missing from the graph is dropped whole, since a part of it would suggest
    // a link that is not there. The test comes before numberOf(), so a dropped path adds nothing
    // to the table of nodes.
    if (!std::all_of(chain.begin(), chain.end(),
                     [&graph](NodeInfo const& node) { return graph.contains(node); }))
      continue;
    std::vector<std::size_t> numbers;
    numbers.reserve(chain.size());
    for (NodeInfo const& node : chain)
      numbers.push_back(numberOf(node));
    chains.push_back(std::move(numbers));
  }
  return chains;
}

// The number is the table's size before the insertion, so numbers run 0, 1, 2 and so on without
// gaps, and each is also the node's index in the page's "nodes" array. The third new node gets 2
// and becomes the third element. numbers_ and nodesData_ must therefore grow and shrink together.
std::size_t HtmlReport::numberOf(NodeInfo const& node) {
  auto const found = numbers_.find(node);
  if (found != numbers_.end())
    return found->second;
  std::size_t const number = numbers_.size();
  numbers_.emplace(node, number);
  nodesData_ +=
      (nodesData_.empty() ? "" : ",") +
      scriptData(json::array({escapeForTerminal(node.type()), escapeForTerminal(node.name())}));
  return number;
}

// Either takes the whole step or, when something throws, leaves the report as it was. The new text
// is built in local strings; the table of nodes and the used marks change on the way and are put
// back in the catch block.
void HtmlReport::add(Trace::Step const& step, DependencyGraph const& graph) {
  std::size_t const number = steps_ + 1;
  std::string const id = "step-" + std::to_string(number);
  Change const change = changeOf(previous_, graph);
  std::vector<std::string> nodeless;
  // A callback in the pool without a node cannot appear in the picture, so it goes into the list
  // of events.
  for (std::string const& name : poolOf(step)) {
    if (!graph.contains(NodeInfo(kCallbackNodeType, name)))
      nodeless.push_back(name);
  }
  // The table of nodes grows as the step is added; when the step is
  // refused, so are the names it brought.
  std::size_t const knownNodes = numbers_.size();
  // A length is enough to undo the node data, because numberOf() only appends to it.
  std::size_t const knownBytes = nodesData_.size();
  std::set<std::string> const marksBefore = marksUsed_;
  try {
    std::string section = "<section class=\"step\" id=\"" + id + "\">\n<h2>Step " +
                          std::to_string(number) +
                          (step.title.empty() ? "" : ": " + pageText(step.title)) + "</h2>\n";
    std::string const events =
        eventsOf(step, nodeless, change.removed, change.removedEdges.size());
    if (!events.empty())
      section += "<ul class=\"events\">\n" + events + "</ul>\n";
    // The section's size so far goes along so that graphPart() can refuse a page that is bound to
    // be too large before it pays for a layout.
    section += graphPart(step, graph, change, number, section.size());
    section += traceText(TraceWriter::stepText(step, number, false)) + "</section>\n";
    std::string const data =
        (stepsData_.empty() ? "" : ",") + stepData(step, graph, change, number);
    // By now nodesData_ and marksUsed_ already include this step, and checkSize() reads them
    // itself; only the two local strings have to be passed.
    checkSize(section.size() + data.size());
    sections_ += section;
    stepsData_ += data;
  } catch (...) {
    for (auto at = numbers_.begin(); at != numbers_.end();) {
      // Numbers count up, so the step's names are those numbered from the
      // table's size before it.
      at = at->second >= knownNodes ? numbers_.erase(at) : std::next(at);
    }
    // Cuts off the entries the step appended, with their commas. If 5 nodes were known and the
    // step brought numbers 5 and 6, both go from the map and from the text, and the next new node
    // is number 5 again.
    nodesData_.resize(knownBytes);
    marksUsed_ = marksBefore;
    throw;
  }
  // Done last, because stepData() still needs the earlier graph, and a refused step must not
  // become what the next one is compared with.
  previous_ = graph;
  ++steps_;
}

// Returns the step's picture, or a paragraph saying why there is none. `before` is the number of
// bytes already in the step's section.
std::string HtmlReport::graphPart(Trace::Step const& step, DependencyGraph const& graph,
                                  Change const& change, std::size_t number, std::size_t before) {
  GraphLayout::Marks marks = marksOf(step);
  // Counted, not listed: a step that touches little of a large graph costs
  // little.
  std::size_t const nodes = graph.nodeCount();
  // A graph that has just lost its last nodes still gets a picture, made of the ghosts of what
  // went.
  if (nodes == 0 && change.removed.empty())
    return "<p class=\"cut\">The graph has no node after this step: there is no picture.</p>\n";
  // Decided by the nodes the graph really has, before any ghosts are added.
  bool const cut = nodes > kWholeGraphNodeLimit;
  DependencyGraph shown = cut ? touchedPart(graph, step, marks) : graph;
  // What went, ghosted, where its ends are in the picture.
  for (NodeInfo const& node : change.removed) {
    // Ghost nodes go in before the edges are looked at, so that an edge to or from a removed node
    // finds both ends present.
    shown.add(node);
    marks.removed.insert(node);
  }
  for (auto const& [parent, child] : change.removedEdges) {
    if (shown.contains(parent) && shown.contains(child)) {
      // link() gets the complete list of parents, those already shown plus the removed one, so
      // that the ghost edge joins the present edges.
      std::vector<NodeInfo> parents = shown.parents(child);
      parents.push_back(parent);
      shown.link(child, parents);
      marks.removedEdges.emplace(parent, child);
    }
  }
  // Counted after the ghosts were added, because the layout has to place those too.
  std::size_t const shownNodes = shown.nodeCount();
  std::size_t const elements = shownNodes + shown.edgeCount();
  std::string const focus = " The focus view draws the neighbourhood of a node you choose.";
  std::size_t const limit = cut ? kTouchedElementLimit : kPictureElementLimit;
  if (elements > limit) {
    std::string const what = cut ? "The graph has " + std::to_string(nodes) + " nodes, more than " +
                                       std::to_string(kWholeGraphNodeLimit) +
                                       " to draw whole, and the part this step touched, "
                                 : "The graph, ";
    return "<p class=\"cut\">" + what + std::to_string(shownNodes) + " nodes and " +
           std::to_string(shown.edgeCount()) + " edges, is more than the " + std::to_string(limit) +
           " nodes and edges " + (cut ? "the picture of a part" : "a picture") +
           " shows: there is no picture." + focus + "</p>\n";
  }
  std::string text;
  if (cut) {
    text += "<p class=\"cut\">The graph has " + std::to_string(nodes) + " nodes, more than " +
            std::to_string(kWholeGraphNodeLimit) + ": the picture shows only the " +
            std::to_string(shownNodes) + " nodes this step touched and their parents." + focus +
            "</p>\n";
  }
  // An early check with a lower bound for the SVG's size: if even the smallest possible picture
  // would break the limit, the layout is not run. add() checks the exact size afterwards.
  checkSize(before + text.size() + elements * kMinSvgBytesPerElement);
  for (NodeInfo const& node : change.removed) {
    if (shown.contains(node))
      marksUsed_.insert("removed");
  }
  // The step number in the prefix, "s3_" for step 3, keeps the ids of different pictures apart.
  // The tag callback gives each drawn node its number, adding it to the table if it is new, and
  // escapes the title, which the layout takes as markup.
  return text + "<div class=\"graph\">" +
         layout_.svg(shown, marks, "s" + std::to_string(number) + "_",
                     [this](NodeInfo const& node) {
                       return GraphLayout::Tag{numberOf(node), escapeForHtml(fullName(node))};
                     }) +
         "</div>\n";
}

// Builds the step's JSON record, in which nodes appear as numbers from the table. It also adds to
// numbers_ and marksUsed_, so it relies on add() to restore them on failure, and it reads
// previous_, which must still hold the graph before the step.
std::string HtmlReport::stepData(Trace::Step const& step, DependencyGraph const& graph,
                                 Change const& change, std::size_t number) {
  auto numbers = [this](std::vector<NodeInfo> const& nodes) {
    json list = json::array();
    for (NodeInfo const& node : nodes)
      list.push_back(numberOf(node));
    return list;
  };
  auto edges = [this](std::vector<std::pair<NodeInfo, NodeInfo>> const& pairs) {
    json list = json::array();
    for (auto const& [parent, child] : pairs)
      list.push_back(json::array({numberOf(parent), numberOf(child)}));
    return list;
  };
  auto named = [](std::string const& type, std::vector<std::string> const& names) {
    std::vector<NodeInfo> nodes;
    nodes.reserve(names.size());
    for (std::string const& name : names)
      nodes.emplace_back(type, name);
    return nodes;
  };
  std::vector<NodeInfo> announced;
  for (Trace::Event const& event : step.events) {
    if (auto const* announcement = std::get_if<DependencyManager::Announcement>(&event))
      announced.push_back(announcement->info);
  }
  json why = json::object();
  json paths = json::object();
  json explained = json::object();
  bool explainedAll = true;
  // causes[i] explains updated[i], so the loop stops at the shorter of the two.
  for (std::size_t i = 0; i < step.updated.size() && i < step.causes.size(); ++i) {
    NodeInfo const& node = step.updated[i];
    // Keys of a JSON object are strings, so the number is written out as text.
    std::string const key = std::to_string(numberOf(node));
    // When a node was updated more than once in the step, its first cause is kept.
    if (why.contains(key))
      continue;
    why[key] = causesText(step.causes[i]);
    if (auto const chains = chainsOf(step.causes[i], graph); !chains.empty()) {
      paths[key] = chains;
      marksUsed_.insert("path");
    }
    if (node.type() != kCallbackNodeType)
      continue;
    // Past the limit the loop goes on, because later nodes still need their entries in `why` and
    // `paths`; `explainedAll` tells the page that some callbacks have no explanation.
    if (explained.size() == kExplainedCallbacks) {
      explainedAll = false;
      continue;
    }
    // What --explain prints for the callback at this step, without the
    // step's title line.
    TraceExplain explain(node.name());
    // Hands over the graph as it stood before this step, with an empty step whose result is
    // dropped, so that the next call deals with this step's graph as the second one it sees.
    explain.step(Trace::Step(), previous_);
    std::string const text = TraceWriter::stepText(explain.step(step, graph), number, false);
    // Drops the first line. Without a newline, npos + 1 wraps to 0 and the whole text is kept.
    explained[key] = text.substr(text.find('\n') + 1);
  }
  // The focus view may draw any node of the graph with the step's marks.
  for (NodeInfo const& node : change.added) {
    // Looking at added nodes is enough: a node that was there before came in with an earlier step,
    // and the kinds recorded then are kept.
    marksUsed_.insert(node.type() == kCallbackNodeType || node.type() == kExpressionNodeType
                          ? node.type()
                          : "other");
  }
  // A mark enters the legend only if at least one of its nodes is in the graph, since a name
  // without a node has nothing to colour.
  auto drawn = [this, &graph](char const* mark, std::vector<NodeInfo> const& nodes) {
    if (std::any_of(nodes.begin(), nodes.end(),
                    [&graph](NodeInfo const& node) { return graph.contains(node); }))
      marksUsed_.insert(mark);
  };
  drawn("changed", named(kExpressionNodeType, step.changed));
  drawn("announced", announced);
  drawn("pending", named(kCallbackNodeType, step.pending));
  json data = {
      {"added", numbers(change.added)},
      {"removed", numbers(change.removed)},
      {"addedEdges", edges(change.addedEdges)},
      {"removedEdges", edges(change.removedEdges)},
      {"changed", numbers(named(kExpressionNodeType, step.changed))},
      {"announced", numbers(announced)},
      {"updated", numbers(step.updated)},
      {"pending", numbers(named(kCallbackNodeType, step.pending))},
      {"why", why},
      {"explain", explained},
      {"explainedAll", explainedAll},
  };
  // The key is left out when no update has a path.
  if (!paths.empty())
    data["paths"] = std::move(paths);
  return scriptData(data);
}

// The size of the page without sections and data, cached because checkSize() asks for it
// repeatedly. The step count affects it only through its number of digits, so steps 10 to 99 share
// one result as long as the marks stay the same.
std::size_t HtmlReport::frameBytes(std::size_t steps) const {
  std::size_t const digits = std::to_string(steps).size();
  if (!frame_ || frame_->marks != marksUsed_ || frame_->digits != digits)
    frame_ = Frame{marksUsed_, digits, framed(steps, "", "", "").size()};
  return frame_->bytes;
}

// Throws if the page, with the step being added, would pass the limit. `more` stands for the bytes
// not yet stored in a member, and the frame is measured for one step more than have been accepted.
void HtmlReport::checkSize(std::size_t more) const {
  std::size_t const page =
      frameBytes(steps_ + 1) + sections_.size() + stepsData_.size() + nodesData_.size();
  // The first test keeps the unsigned subtraction in the second from wrapping round. With a limit
  // of 1000 and 300 more bytes, a page of 700 just fits and one of 701 is refused.
  if (more > maxBytes_ || page > maxBytes_ - more) {
    throw ScenarioError(fileName_, "step " + std::to_string(steps_ + 1),
                        "the HTML report would have more than the limit of " +
                            std::to_string(maxBytes_) + " bytes (--max-html-bytes)");
  }
}

// The same frame and pieces that checkSize() added up, so after an accepted step the page is
// within the limit.
std::string HtmlReport::page() const {
  return framed(steps_, sections_, nodesData_, stepsData_);
}

// Inserts the pieces as they are, so they must already be escaped. frameBytes() calls it with
// empty pieces to measure the frame, so whatever else here can vary between calls must be part of
// the key that Frame keeps: at present the marks and the digits of the step count.
std::string HtmlReport::framed(std::size_t steps, std::string const& sections,
                               std::string const& nodes, std::string const& stepsData) const {
  std::string legend;
  auto drawn = [this](std::string const& mark) { return marksUsed_.count(mark) != 0; };
  if (drawn(kCallbackNodeType)) {
    legend += legendEntry(
        kCallbackNodeType,
        "background:" + std::string(nodeStyle(kCallbackNodeType).fill) + ";border-radius:50%",
        "callback");
  }
  if (drawn(kExpressionNodeType)) {
    legend += legendEntry(kExpressionNodeType,
                          "background:" + std::string(nodeStyle(kExpressionNodeType).fill),
                          "expression parameter");
  }
  if (drawn("other"))
    legend += legendEntry("other", "border-color:transparent", "node of another type");
  if (drawn("changed"))
    legend +=
        legendEntry("changed", "background:" + std::string(kChangedFill), "changed in the step");
  if (drawn("announced")) {
    legend += legendEntry(
        "announced",
        "border:" + std::string(kAnnouncedBorderWidth) + "px dashed " + kAnnouncedBorder,
        "announced in the step");
  }
  if (drawn("pending"))
    legend += legendEntry("pending", "background:" + std::string(kPendingFill), "became pending");
  if (drawn("removed")) {
    legend += legendEntry("removed", "border:1px dashed " + std::string(kRemovedColour),
                          "went in the step");
  }
  // The marks of the page's script, on the node clicked and its neighbours.
  legend += legendEntry("chosen", "", "chosen node");
  // Listed whatever the steps contained, since a reader may choose a node at any time.
  legend += legendEntry("parent", "", "its parents");
  legend += legendEntry("child", "", "its children");
  // Recorded by stepData() once an update has a path that lies wholly in the graph.
  if (drawn("path"))
    legend += legendEntry("path", "", "its path from the changed parameters");
  std::string const count = std::to_string(steps);
  // The style's variables are set from the same constants as the legend's swatches, so a change of
  // colour reaches both. `nodes` and `stepsData` are elements joined by commas and get their array
  // brackets here. The step controls and the side panel start out `hidden`, as they are of no use
  // without the script.
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<title>" +
         title_ +
         "</title>\n"
         // With the script, only the chosen step is drawn from the start.
         "<script>document.documentElement.className = \"scripted\";</script>\n<style>" +
         std::string(kReportStyle) + ":root { --callback: " + nodeStyle(kCallbackNodeType).fill +
         "; --expression: " + nodeStyle(kExpressionNodeType).fill + "; --changed: " + kChangedFill +
         "; --pending: " + kPendingFill + "; --announced: " + kAnnouncedBorder +
         "; --announced-width: " + kAnnouncedBorderWidth + "px; }\n</style>\n</head>\n<body>\n" +
         "<header>\n<h1>" + title_ + "</h1>\n<p class=\"description\">" + description_ +
         "</p>\n<ul class=\"legend\" aria-label=\"legend\">\n" + legend +
         "</ul>\n</header>\n"
         "<nav aria-label=\"steps\" hidden>\n"
         "<button id=\"previous\" type=\"button\" aria-label=\"previous step\">&larr;</button>\n"
         "<label>Step <input id=\"step-number\" type=\"number\" min=\"1\" max=\"" +
         count + "\" value=\"1\"></label>\n<span>of " + count +
         "</span>\n<input id=\"step-slider\" type=\"range\" min=\"1\" max=\"" + count +
         "\" value=\"1\" aria-label=\"step\">\n"
         "<button id=\"next\" type=\"button\" aria-label=\"next step\">&rarr;</button>\n"
         "<label>steps where something happened <select id=\"eventful\"></select></label>\n"
         "<span class=\"keys\">keys: &larr; &rarr; (or k j)</span>\n</nav>\n"
         "<div class=\"layout\">\n<main>\n" +
         sections +
         "</main>\n<aside id=\"side\" hidden>\n"
         "<section id=\"focus\" aria-label=\"focus view\">\n<h2>Focus view</h2>\n"
         "<form id=\"focus-form\">\n<label>Node <input id=\"focus-name\" list=\"node-names\" "
         "autocomplete=\"off\" placeholder=\"a callback or a parameter\"></label>\n"
         "<label>depth <input id=\"focus-depth\" type=\"number\" min=\"1\" max=\"9\" "
         "value=\"2\"></label>\n<button type=\"submit\">draw</button>\n</form>\n"
         "<datalist id=\"node-names\"></datalist>\n<p id=\"focus-note\"></p>\n"
         "<section id=\"details\" aria-label=\"chosen node\" aria-live=\"polite\"></section>\n"
         "<div id=\"focus-graph\" class=\"graph\"></div>\n</section>\n"
         "</aside>\n</div>\n<div id=\"tip\" role=\"tooltip\" hidden></div>\n"
         "<script type=\"application/json\" id=\"report-data\">{\"nodes\":" +
         "[" + nodes + "],\"steps\":[" + stepsData + "]}</script>\n<script>" + kReportScript +
         "</script>\n</body>\n</html>\n";
}

// Sends one step to the text trace and, if there is one, to the HTML report. Both `explained` and
// `report` may be null. The report comes first, so a step it refuses by throwing is not written to
// the trace either.
void showStep(Trace::Step const& step, DependencyGraph const& graph, TraceExplain* explained,
              HtmlReport* report, TraceWriter& writer) {
  if (!explained) {
    if (report)
      report->add(step, graph);
    writer.write(step);
    return;
  }
  // With `explained`, both outputs get the same narrowed step, and the report gets the graph
  // narrowed to match, so that page and text agree. graph() is asked after step() has seen the
  // current step.
  Trace::Step const part = explained->step(step, graph);
  if (report)
    report->add(part, explained->graph(graph));
  writer.write(part);
}
