#include "tools/scenario/GraphLayout.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>
#include <graphviz/gvplugin.h>

#include <map>
#include <memory>
#include <stdexcept>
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
  char* get() { return bytes_.data(); }

 private:
  std::vector<char> bytes_;
};

void set(void* object, std::string const& name, std::string const& value) {
  Text attribute(name);
  Text text(value);
  Text none("");
  agsafeset(object, attribute.get(), text.get(), none.get());
}

void style(Agnode_t* node, NodeInfo const& info, GraphLayout::Marks const& marks) {
  NodeStyle const look = nodeStyle(info.type());
  set(node, "shape", look.shape);
  std::string fill = look.fill;
  if (info.type() == kCallbackNodeType && marks.pending.count(info))
    fill = kPendingFill;
  else if (info.type() == kExpressionNodeType && marks.changed.count(info))
    fill = kChangedFill;
  std::string styles = fill.empty() ? "" : "filled";
  if (marks.announced.count(info)) {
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

struct GraphCloser {
  void operator()(Agraph_t* graph) const { agclose(graph); }
};

}  // namespace

GraphLayout::GraphLayout() : context_(new Context{gvContextPlugins(kPlugins, 0)}) {
  if (!context_->gvc) {
    delete context_;
    throw std::runtime_error("Graphviz: cannot make a context");
  }
  agseterr(AGERR);  // Graphviz's warnings are not the runner's
}

GraphLayout::~GraphLayout() {
  gvFreeContext(context_->gvc);
  delete context_;
}

std::string GraphLayout::svg(DependencyGraph const& graph, Marks const& marks,
                             std::string const& idPrefix) {
  Text graphName(idPrefix);
  std::unique_ptr<Agraph_t, GraphCloser> const g(agopen(graphName.get(), Agdirected, nullptr));
  set(g.get(), "rankdir", "LR");
  set(g.get(), "id", idPrefix + "graph");
  set(g.get(), "fontname", "Helvetica");
  std::map<NodeInfo, Agnode_t*> vertices;
  for (NodeInfo const& info : graph.nodes()) {
    Text name("n" + std::to_string(vertices.size()));
    Agnode_t* const node = agnode(g.get(), name.get(), 1);
    set(node, "id", idPrefix + "n" + std::to_string(vertices.size()));
    set(node, "label", dotLabelLine(info.type()) + "\\n" + dotLabelLine(info.name()));
    set(node, "fontname", "Helvetica");
    style(node, info, marks);
    vertices.emplace(info, node);
  }
  std::size_t edges = 0;
  for (NodeInfo const& info : graph.nodes()) {
    for (NodeInfo const& child : graph.children(info)) {
      Agedge_t* const edge = agedge(g.get(), vertices.at(info), vertices.at(child), nullptr, 1);
      set(edge, "id", idPrefix + "e" + std::to_string(edges++));
    }
  }
  if (gvLayout(context_->gvc, g.get(), "dot") != 0)
    throw std::runtime_error("Graphviz: the dot layout failed");
  char* data = nullptr;
  unsigned int length = 0;
  int const rendered = gvRenderData(context_->gvc, g.get(), "svg", &data, &length);
  std::string const text = data ? std::string(data, length) : std::string();
  gvFreeRenderData(data);
  gvFreeLayout(context_->gvc, g.get());
  std::size_t const start = text.find("<svg");
  if (rendered != 0 || start == std::string::npos)
    throw std::runtime_error("Graphviz: the SVG rendering failed");
  return text.substr(start);
}
