#ifndef VORN_TOOLS_SCENARIO_GRAPH_DOT_H_
#define VORN_TOOLS_SCENARIO_GRAPH_DOT_H_

#include <string>

#include "inmemory/DependencyGraph.h"

// `graph` as a Graphviz DOT digraph: one vertex per node, labelled with its
// type and name and drawn in its nodeStyle(), and one edge from each parent
// to its child. Vertices and edges
// come in NodeInfo order, so equal graphs give equal texts.
std::string graphDot(DependencyGraph const& graph);

#endif  // VORN_TOOLS_SCENARIO_GRAPH_DOT_H_
