#include "tools/scenario/GraphDot.h"
#include "tools/scenario/NodeStyle.h"

namespace {

// `text` inside a DOT string literal.
std::string escaped(std::string const& text) {
  std::string result;
  for (char c : text) {
    if (c == '"' || c == '\\') {
      result += '\\';
      result += c;
    } else if (c == '\n') {
      result += "\\n";
    } else {
      result += c;
    }
  }
  return result;
}

std::string id(NodeInfo const& node) {
  return "\"" + escaped(node.type() + " " + node.name()) + "\"";
}

std::string style(NodeInfo const& node) {
  NodeStyle const look = nodeStyle(node.type());
  std::string const fill = look.fill;
  return std::string("shape=") + look.shape +
         (fill.empty() ? "" : ", style=filled, fillcolor=\"" + fill + "\"");
}

}  // namespace

std::string graphDot(DependencyGraph const& graph) {
  std::string dot = "digraph dependencies {\n  rankdir=LR;\n  node [fontname=\"Helvetica\"];\n";
  for (NodeInfo const& node : graph.nodes()) {
    dot += "  " + id(node) + " [" + style(node) + ", label=\"" + escaped(node.type()) + "\\n" +
           escaped(node.name()) + "\"];\n";
  }
  for (NodeInfo const& node : graph.nodes()) {
    for (NodeInfo const& child : graph.children(node))
      dot += "  " + id(node) + " -> " + id(child) + ";\n";
  }
  return dot + "}\n";
}
