#ifndef VORN_TOOLS_SCENARIO_GRAPH_LAYOUT_H_
#define VORN_TOOLS_SCENARIO_GRAPH_LAYOUT_H_

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "host/NodeInfo.h"
#include "inmemory/DependencyGraph.h"

// Lays out dependency graphs with Graphviz's "dot" engine (its gvc and
// cgraph libraries) and renders them as SVG, for the HTML report. One
// Graphviz context serves every layout of the object. Not thread-safe.
class GraphLayout {
 public:
  // What a picture marks, beyond the node kinds.
  struct Marks {
    std::set<NodeInfo> changed;    // "EXRF" nodes of the step's changed parameters
    std::set<NodeInfo> announced;  // nodes the agent announced in the step
    std::set<NodeInfo> pending;    // callback nodes that became pending
    std::set<NodeInfo> removed;    // nodes that went in the step, drawn ghosted
    std::set<std::pair<NodeInfo, NodeInfo>> removedEdges;  // (parent, child) edges that went
  };

  // What the page knows a node by: its number in the page's table of nodes
  // and its full name as markup (escaped for XML), for the node's <title>.
  struct Tag {
    std::size_t number;
    std::string title;
  };

  // Throws std::runtime_error when Graphviz cannot make its context.
  GraphLayout();
  ~GraphLayout();

  GraphLayout(GraphLayout const&) = delete;
  GraphLayout& operator=(GraphLayout const&) = delete;

  // `graph` as one <svg> element (without the XML prolog), laid out left to
  // right: each node in its nodeStyle(), labelled with its type and name
  // (through dotLabelLine(), so every label is valid UTF-8 text that shows
  // as the text trace shows the name), an edge from each parent to its
  // child, and `marks` as the fill colours and borders of NodeStyle.h. Every
  // id in the SVG starts with `idPrefix`, so that several pictures can share
  // a page. Node names reach the SVG only as text content, escaped for XML
  // by Graphviz. Each node's group carries tabindex="0" and data-node, its
  // number from `tag`, and its <title> is tag's title; each edge's group
  // carries data-from and data-to, its ends' numbers, and the title
  // "PARENT -> CHILD" of their titles. Nodes and edges of `marks.removed`
  // and `marks.removedEdges` are drawn grey and dashed, with class "removed".
  // Throws std::runtime_error when the layout or the rendering fails.
  std::string svg(DependencyGraph const& graph, Marks const& marks, std::string const& idPrefix,
                  std::function<Tag(NodeInfo const&)> const& tag);

 private:
  struct Context;
  Context* context_;
};

#endif  // VORN_TOOLS_SCENARIO_GRAPH_LAYOUT_H_
