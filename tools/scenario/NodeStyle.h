#ifndef VORN_TOOLS_SCENARIO_NODE_STYLE_H_
#define VORN_TOOLS_SCENARIO_NODE_STYLE_H_

#include <string>

// How the runner draws the dependency graph's nodes, in one table: the DOT
// output (graphDot()), the HTML report's pictures (GraphLayout) and the
// report's legend (htmlReport()) all take their shapes and colours from
// here.
struct NodeStyle {
  char const* shape;  // a Graphviz shape
  char const* fill;   // a fill colour, or "" for none
};

// The style of a node of type `type`: "CBCK" callback nodes are light blue
// ellipses, "EXRF" expression nodes light yellow boxes, any other node plain
// text without a fill.
NodeStyle nodeStyle(std::string const& type);

// The HTML report's marks of one step: the fill of a changed parameter and
// of a callback that became pending, and the dashed border of a node the
// agent announced, with its width.
inline constexpr char kChangedFill[] = "#f6b26b";
inline constexpr char kPendingFill[] = "#f2b8b5";
inline constexpr char kAnnouncedBorder[] = "#1f5fa8";
inline constexpr char kAnnouncedBorderWidth[] = "3";
// The colour of the dashed border and the text of a node that went in the
// step, and of an edge that went.
inline constexpr char kRemovedColour[] = "#9a9a9a";

#endif  // VORN_TOOLS_SCENARIO_NODE_STYLE_H_
