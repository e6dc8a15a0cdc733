/*
 * Draws a dependency graph as SVG through Graphviz. svg() builds a cgraph graph with an id of its
 * own for each node and edge, styles it from the marks, lays it out and renders it; retitled()
 * then finds the groups by those ids and puts in the tags and titles svg() prepared. The Graphviz
 * context is made by the constructor, shared by the svg() calls and freed by the destructor, while
 * the graph, the layout and the rendered bytes belong to a single call.
 */
#include "tools/scenario/GraphLayout.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>
#include <graphviz/gvplugin.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "host/NodeTypes.h"
#include "tools/scenario/GraphDot.h"
#include "tools/scenario/NodeStyle.h"

// The two plug-ins the layout needs, linked in: the "dot" layout engine and
// the core renderers (SVG among them). With only these, Graphviz loads no
// other plug-in from its configuration, so no font library measures the
// labels: their widths come from Graphviz's own font metrics, and a layout
// is the same on every machine.
extern "C" {
extern gvplugin_library_t gvplugin_dot_layout_LTX_library;
extern gvplugin_library_t gvplugin_core_LTX_library;
}

struct GraphLayout::Context {
  GVC_t* gvc;
};

namespace {

// The pair of nulls ends the list for Graphviz.
lt_symlist_t const kPlugins[] = {
    {"gvplugin_dot_layout_LTX_library", &gvplugin_dot_layout_LTX_library},
    {"gvplugin_core_LTX_library", &gvplugin_core_LTX_library},
    {nullptr, nullptr},
};

// cgraph takes its names and values as char*, which it does not change;
// each call gets a copy of its own all the same.
class Text {
 public:
  explicit Text(std::string const& text) : bytes_(text.begin(), text.end()) {
    bytes_.push_back('\0');
  }
  // Points into this object, so the Text must outlive the call it is passed to.
  char* get() { return bytes_.data(); }

 private:
  std::vector<char> bytes_;
};

void set(void* object, std::string const& name, std::string const& value) {
  Text attribute(name);
  Text text(value);
  Text none("");
  // agsafeset declares an attribute not yet known with the empty default, so objects that do not
  // set it keep an empty value.
  agsafeset(object, attribute.get(), text.get(), none.get());
}

void style(Agnode_t* node, NodeInfo const& info, GraphLayout::Marks const& marks) {
  NodeStyle const look = nodeStyle(info.type());
  set(node, "shape", look.shape);
  // Removed wins over the other marks: the node gets no fill and none of the borders below.
  if (marks.removed.count(info)) {
    set(node, "style", "dashed");
    set(node, "color", kRemovedColour);
    set(node, "fontcolor", kRemovedColour);
    return;
  }
  std::string fill = look.fill;
  if (info.type() == kCallbackNodeType && marks.pending.count(info))
    fill = kPendingFill;
  else if (info.type() == kExpressionNodeType && marks.changed.count(info))
    fill = kChangedFill;
  std::string styles = fill.empty() ? "" : "filled";
  if (marks.announced.count(info)) {
    // A filled node that was announced ends up as "filled,dashed". Announced also takes precedence
    // over the thicker border of a changed or pending node.
    styles += styles.empty() ? "dashed" : ",dashed";
    set(node, "penwidth", kAnnouncedBorderWidth);
    set(node, "color", kAnnouncedBorder);
  } else if (marks.changed.count(info) || marks.pending.count(info)) {
    set(node, "penwidth", "2");
  }
  set(node, "style", styles);
  if (!fill.empty())
    set(node, "fillcolor", fill);
}

// Graphviz's SVG with the <g> tag and the <title> of each group named in
// `groups` (id -> {tag, title}) replaced. Throws std::runtime_error when a
// group is missing.
std::string retitled(std::string const& svg,
                     std::map<std::string, std::pair<std::string, std::string>> const& groups) {
  std::string result;
  std::size_t copied = 0;
  std::size_t replaced = 0;
  std::string const open = "<g id=\"";
  // copied marks how far the input has been taken over. For a matching group, the text before its
  // tag is kept, the new tag and title text are written, and copying resumes at the old closing
  // title tag, which then closes the new title.
  for (std::size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
    std::size_t const idEnd = svg.find('"', at + open.size());
    auto const group = groups.find(svg.substr(at + open.size(), idEnd - at - open.size()));
    std::size_t const titleEnd = svg.find("</title>", at);
    // Groups with other ids, such as the whole graph's, stay as Graphviz wrote them.
    if (group == groups.end() || titleEnd == std::string::npos)
      continue;
    result.append(svg, copied, at - copied);
    result += group->second.first + "\n<title>" + group->second.second;
    copied = titleEnd;
    ++replaced;
  }
  if (replaced != groups.size())
    throw std::runtime_error("Graphviz: the SVG lacks some of the graph's nodes or edges");
  return result.append(svg, copied, std::string::npos);
}

struct GraphCloser {
  void operator()(Agraph_t* graph) const { agclose(graph); }
};

}  // namespace

GraphLayout::GraphLayout() : context_(new Context{gvContextPlugins(kPlugins, 0)}) {
  if (!context_->gvc) {
    // The destructor does not run when the constructor throws, so the Context is deleted here.
    delete context_;
    throw std::runtime_error("Graphviz: cannot make a context");
  }
  agseterr(AGERR);  // Graphviz's warnings are not the runner's
}

GraphLayout::~GraphLayout() {
  gvFreeContext(context_->gvc);
  delete context_;
}

// The prefix and the titles go into the new tags unescaped, so they must already be fit for
// markup. A child that graph.nodes() does not list makes vertices.at() throw std::out_of_range.
std::string GraphLayout::svg(DependencyGraph const& graph, Marks const& marks,
                             std::string const& idPrefix,
                             std::function<Tag(NodeInfo const&)> const& tag) {
  Text graphName(idPrefix);
  std::unique_ptr<Agraph_t, GraphCloser> const g(agopen(graphName.get(), Agdirected, nullptr));
  set(g.get(), "rankdir", "LR");
  set(g.get(), "id", idPrefix + "graph");
  set(g.get(), "fontname", "Helvetica");
  struct Vertex {
    Agnode_t* node;
    Tag tag;
  };
  std::map<NodeInfo, Vertex> vertices;
  // The groups' ids with the tags and titles that replace Graphviz's.
  std::map<std::string, std::pair<std::string, std::string>> groups;
  for (NodeInfo const& info : graph.nodes()) {
    // The map's size before the insertion numbers the node: with the prefix "s-" the first gets
    // the id "s-n0" and the Graphviz name "n0", so the node's own name appears only in its label.
    std::string const id = idPrefix + "n" + std::to_string(vertices.size());
    Text name("n" + std::to_string(vertices.size()));
    Agnode_t* const node = agnode(g.get(), name.get(), 1);
    set(node, "id", id);
    set(node, "label", dotLabelLine(info.type()) + "\\n" + dotLabelLine(info.name()));
    set(node, "fontname", "Helvetica");
    style(node, info, marks);
    Tag const& named = vertices.emplace(info, Vertex{node, tag(info)}).first->second.tag;
    groups.emplace(id, std::make_pair("<g id=\"" + id + "\" class=\"node" +
                                          (marks.removed.count(info) ? " removed" : "") +
                                          "\" tabindex=\"0\" data-node=\"" +
                                          std::to_string(named.number) + "\">",
                                      named.title));
  }
  std::size_t edges = 0;
  for (NodeInfo const& info : graph.nodes()) {
    Vertex const& from = vertices.at(info);
    for (NodeInfo const& child : graph.children(info)) {
      Vertex const& to = vertices.at(child);
      std::string const id = idPrefix + "e" + std::to_string(edges++);
      Agedge_t* const edge = agedge(g.get(), from.node, to.node, nullptr, 1);
      set(edge, "id", id);
      bool const removed = marks.removedEdges.count({info, child}) != 0;
      if (removed) {
        set(edge, "style", "dashed");
        set(edge, "color", kRemovedColour);
      }
      groups.emplace(
          id, std::make_pair("<g id=\"" + id + "\" class=\"edge" + (removed ? " removed" : "") +
                                 "\" data-from=\"" + std::to_string(from.tag.number) +
                                 "\" data-to=\"" + std::to_string(to.tag.number) + "\">",
                             from.tag.title + " &#8594; " + to.tag.title));
    }
  }
  if (gvLayout(context_->gvc, g.get(), "dot") != 0)
    throw std::runtime_error("Graphviz: the dot layout failed");
  char* data = nullptr;
  unsigned int length = 0;
  int const rendered = gvRenderData(context_->gvc, g.get(), "svg", &data, &length);
  // The bytes are copied before Graphviz frees them, and data and layout are freed before the
  // check below, so a failed rendering leaks neither. Null data becomes an empty text, which the
  // search for the svg element then rejects.
  std::string text = data ? std::string(data, length) : std::string();
  gvFreeRenderData(data);
  gvFreeLayout(context_->gvc, g.get());
  std::size_t const start = text.find("<svg");
  if (rendered != 0 || start == std::string::npos)
    throw std::runtime_error("Graphviz: the SVG rendering failed");
  // Starting at the svg element drops the XML declaration and doctype that Graphviz writes ahead
  // of it.
  return retitled(text.substr(start), groups);
}
