#include "tools/scenario/GraphDot.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphDotTest, WritesEveryVertexAndEdgeWithNamesEscaped) {
  DependencyGraph graph;
  graph.link(NodeInfo("CBCK", "say \"hi\""), {NodeInfo("EXRF", "/A:a#x\\y")});
  graph.add(NodeInfo("OTHER", "two\nlines"));
  EXPECT_EQ(graphDot(graph),
            "digraph dependencies {\n"
            "  rankdir=LR;\n"
            "  node [fontname=\"Helvetica\"];\n"
            "  \"CBCK say \\\"hi\\\"\" [shape=ellipse, style=filled, fillcolor=\"#dbe9f6\", "
            "label=\"CBCK\\nsay \\\"hi\\\"\"];\n"
            "  \"EXRF /A:a#x\\\\y\" [shape=box, style=filled, fillcolor=\"#f6ecd5\", "
            "label=\"EXRF\\n/A:a#x\\\\y\"];\n"
            "  \"OTHER two\\nlines\" [shape=plaintext, label=\"OTHER\\ntwo\\nlines\"];\n"
            "  \"EXRF /A:a#x\\\\y\" -> \"CBCK say \\\"hi\\\"\";\n"
            "}\n");
}

}  // namespace
