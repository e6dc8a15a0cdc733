/*
 * Writes a dependency graph as Graphviz DOT text within a byte limit. graphDot() adds one line per
 * node, then one per edge; id() gives the same text in both places, which ties an edge to its
 * vertices. Names and types go through escapeForTerminal() first and are quoted last.
 */
#include "tools/scenario/GraphDot.h"

#include "tools/scenario/NodeStyle.h"
#include "tools/scenario/TerminalEscape.h"

namespace {

// `text`, which holds no control byte, as a DOT quoted string.
std::string quoted(std::string_view text) {
  std::string result = "\"";
  for (char c : text) {
    if (c == '"')
      result += '\\';
    result += c;
  }
  return result + "\"";
}

std::string id(NodeInfo const& node) {
  return dotString(node.type() + " " + node.name());
}

std::string label(NodeInfo const& node) {
  // The line break between type and name is added after dotLabelLine() has doubled the
  // backslashes, so Graphviz still reads it as its own escape.
  return quoted(dotLabelLine(node.type()) + "\\n" + dotLabelLine(node.name()));
}

std::string style(NodeInfo const& node) {
  NodeStyle const look = nodeStyle(node.type());
  std::string const fill = look.fill;
  return std::string("shape=") + look.shape +
         (fill.empty() ? "" : ", style=filled, fillcolor=\"" + fill + "\"");
}

}  // namespace

std::string dotString(std::string_view text) {
  return quoted(escapeForTerminal(text));
}

std::string dotLabelLine(std::string_view text) {
  std::string result;
  for (char c : escapeForTerminal(text)) {
    if (c == '\\')
      result += "\\\\";
    else if (c == '&')
      result += "&amp;";
    else
      result += c;
  }
  return result;
}

std::optional<std::string> graphDot(DependencyGraph const& graph, std::size_t maxBytes) {
  std::string dot = "digraph dependencies {\n  rankdir=LR;\n  node [fontname=\"Helvetica\"];\n";
  std::string const end = "}\n";
  auto fits = [&](std::string const& more) {
    // Testing more.size() first keeps the subtraction from wrapping. With a limit of 100 and 30
    // bytes to add, dot may hold at most 70. The header is put in unchecked but counts from the
    // first call on.
    if (more.size() > maxBytes || dot.size() > maxBytes - more.size())
      return false;
    dot += more;
    return true;
  };
  for (NodeInfo const& node : graph.nodes()) {
    if (!fits("  " + id(node) + " [" + style(node) + ", label=" + label(node) + "];\n"))
      return std::nullopt;
  }
  for (NodeInfo const& node : graph.nodes()) {
    for (NodeInfo const& child : graph.children(node)) {
      if (!fits("  " + id(node) + " -> " + id(child) + ";\n"))
        return std::nullopt;
    }
  }
  if (!fits(end))
    return std::nullopt;
  return dot;
}
