#ifndef VORN_TOOLS_SCENARIO_GRAPH_DOT_H_
#define VORN_TOOLS_SCENARIO_GRAPH_DOT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "inmemory/DependencyGraph.h"

// `graph` as a Graphviz DOT digraph: one vertex per node, labelled with its
// type and name and drawn in its nodeStyle(), and one edge from each parent
// to its child. Vertices and edges
// come in NodeInfo order, so equal graphs give equal texts.
//
// A vertex's ID is dotString() of "TYPE NAME", its label the lines
// dotLabelLine() of the type and of the name: whatever bytes a name holds,
// Graphviz reads the text back, finds each vertex under its name as the text
// trace shows it and draws that text, and the text holds no control byte
// but its line ends and is valid UTF-8.
//
// The text is counted as it is made: none when it would pass `maxBytes`
// (the runner's --max-dot-bytes), so that no more than that is ever held.
// Throws std::bad_alloc.
std::optional<std::string> graphDot(DependencyGraph const& graph, std::size_t maxBytes);

// `text` as a DOT quoted string (quotes included) whose value Graphviz reads
// back as the text trace shows `text`: escapeForTerminal(text) with each '"'
// written \". Graphviz keeps every other backslash of a quoted string as it
// stands, so the trace's escapes (\\, \n, \xHH) read back unchanged.
std::string dotString(std::string_view text);

// `text` as one line of a Graphviz label value that Graphviz draws as the
// text trace shows `text`: escapeForTerminal(text) with each backslash
// doubled (Graphviz reads \n, \l, \N ... in labels as its own escapes) and
// each '&' written "&amp;" (Graphviz decodes entities in labels). The result
// holds no '"' other than the text's own: put it in a file through
// dotString()'s quoting, or hand it to cgraph as a value.
std::string dotLabelLine(std::string_view text);

#endif  // VORN_TOOLS_SCENARIO_GRAPH_DOT_H_
