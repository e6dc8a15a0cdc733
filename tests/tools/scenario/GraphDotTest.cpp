// graphDot() and the runner's --dot output, read back with Graphviz's own
// parser: whatever bytes a name holds, the DOT text is valid, holds no
// control byte, and gives each node under its name as the text trace shows
// it.
#include "tools/scenario/GraphDot.h"

#include <graphviz/cgraph.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "RunnerInvocation.h"

namespace {

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

// The vertices of the DOT text `dot` as Graphviz's cgraph reads them: each
// name with its label attribute. Empty when cgraph refuses the text.
std::map<std::string, std::string> readBack(std::string const& dot) {
  std::unique_ptr<Agraph_t, int (*)(Agraph_t*)> const graph(agmemread(dot.c_str()), &agclose);
  std::map<std::string, std::string> vertices;
  if (!graph)
    return vertices;
  char label[] = "label";
  for (Agnode_t* node = agfstnode(graph.get()); node; node = agnxtnode(graph.get(), node))
    vertices[agnameof(node)] = agget(node, label);
  return vertices;
}

TEST(GraphDotTest, WritesEveryVertexAndEdgeWithNamesEscaped) {
  DependencyGraph graph;
  graph.link(NodeInfo("CBCK", "say \"hi\""), {NodeInfo("EXRF", "/A:a#x\\y")});
  graph.add(NodeInfo("OTHER", "two\nlines"));
  EXPECT_EQ(graphDot(graph, kNoLimit),
            "digraph dependencies {\n"
            "  rankdir=LR;\n"
            "  node [fontname=\"Helvetica\"];\n"
            "  \"CBCK say \\\"hi\\\"\" [shape=ellipse, style=filled, fillcolor=\"#dbe9f6\", "
            "label=\"CBCK\\nsay \\\"hi\\\"\"];\n"
            "  \"EXRF /A:a#x\\\\y\" [shape=box, style=filled, fillcolor=\"#f6ecd5\", "
            "label=\"EXRF\\n/A:a#x\\\\\\\\y\"];\n"
            "  \"OTHER two\\nlines\" [shape=plaintext, label=\"OTHER\\ntwo\\\\nlines\"];\n"
            "  \"EXRF /A:a#x\\\\y\" -> \"CBCK say \\\"hi\\\"\";\n"
            "}\n");
}

// The text is counted as it is made: a graph of exactly the limit's bytes is
// written, one byte fewer gives none, whichever part passes it.
TEST(GraphDotTest, StopsAtTheLimitOfBytesWhereverTheTextPassesIt) {
  DependencyGraph graph;
  graph.link(NodeInfo("CBCK", "cb"), {NodeInfo("EXRF", "/A:a#x"), NodeInfo("EXRF", "/A:a#y")});
  std::string const whole = graphDot(graph, kNoLimit).value();
  EXPECT_EQ(graphDot(graph, whole.size()), whole);
  for (std::size_t const limit : {whole.size() - 1, whole.size() / 2, std::size_t{10}, std::size_t{1}}) {
    SCOPED_TRACE(limit);
    EXPECT_EQ(graphDot(graph, limit), std::nullopt);
  }
}

struct HostileName {
  char const* what;
  std::string name;
  std::string shown;  // as the text trace shows it
  std::string label;  // the label's value as cgraph reads it, after "CBCK\n"
};

HostileName const kHostileNames[] = {
    {"NUL", std::string("c\0b", 3), "c\\x00b", "c\\\\x00b"},
    {"ESC, BEL, CR", "a\x1b[2J\x07\rb", "a\\x1b[2J\\x07\\rb", "a\\\\x1b[2J\\\\x07\\\\rb"},
    {"C1 controls",
     "a\xc2\x85\xc2\x9b"
     "b",
     "a\\xc2\\x85\\xc2\\x9bb", "a\\\\xc2\\\\x85\\\\xc2\\\\x9bb"},
    {"quotes and backslashes", "q\"\\\"\\", "q\"\\\\\"\\\\", "q\"\\\\\\\\\"\\\\\\\\"},
    {"a backslash at the end", "end\\", "end\\\\", "end\\\\\\\\"},
    {"Graphviz's own escapes and an entity", "\\N\\G&lt;", "\\\\N\\\\G&lt;",
     "\\\\\\\\N\\\\\\\\G&amp;lt;"},
    {"invalid UTF-8", "a\xff\xc3(\xed\xa0\x80", "a\\xff\\xc3(\\xed\\xa0\\x80",
     "a\\\\xff\\\\xc3(\\\\xed\\\\xa0\\\\x80"},
    {"valid UTF-8", "gr\xc3\xbc\xc3\x9f \xe2\x82\xac", "gr\xc3\xbc\xc3\x9f \xe2\x82\xac",
     "gr\xc3\xbc\xc3\x9f \xe2\x82\xac"},
};

TEST(GraphDotTest, GraphvizReadsEveryHostileNameBackAsTheTraceShowsIt) {
  DependencyGraph graph;
  for (HostileName const& hostile : kHostileNames)
    graph.add(NodeInfo("CBCK", hostile.name));
  std::string const dot = graphDot(graph, kNoLimit).value();
  EXPECT_TRUE(std::none_of(dot.begin(), dot.end(), isControlOtherThanNewline)) << dot;

  std::map<std::string, std::string> const vertices = readBack(dot);
  EXPECT_EQ(vertices.size(), std::size(kHostileNames)) << dot;
  for (HostileName const& hostile : kHostileNames) {
    SCOPED_TRACE(hostile.what);
    auto const vertex = vertices.find("CBCK " + hostile.shown);
    ASSERT_NE(vertex, vertices.end()) << dot;
    EXPECT_EQ(vertex->second, "CBCK\\n" + hostile.label);
  }
}

TEST(GraphDotTest, TheRunnersDotOfHostileNamesReadsBackWithEveryName) {
  // A scenario's names come through JSON, so they are valid UTF-8; all the
  // rest of the hostile bytes can be asked for with escapes.
  std::string const scenario = R"({"objects": [{"path": "/A:a\u001b\"\\", "parameters":
      {"x": {"kind": "Real", "value": 1}}}],
    "callbacks": [{"name": "c\u0000b", "patterns": ["/*:A"], "types": ["A"]},
                  {"name": "bell\u0007\r\u0085\u009b&amp;", "patterns": ["/*:A"], "types": ["A"]}],
    "steps": [{"set": [{"object": "/A:a\u001b\"\\", "parameter": "x", "kind": "Real",
                        "value": {"expression": "y"}}]}]})";
  TemporaryDirectory const directory;
  std::string const file = directory.write("s.json", scenario);
  std::string const dot = directory.path() + "/graph.dot";

  RunnerResult const alone = runRunnerBinary({{"--dot", "-", file}});
  RunnerResult const toFile = runRunnerBinary({{"--dot", dot, file}});

  ASSERT_EQ(alone.status, 0) << alone.err;
  ASSERT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(contentOf(dot), alone.out);
  EXPECT_TRUE(std::none_of(alone.out.begin(), alone.out.end(), isControlOtherThanNewline))
      << alone.out;
  std::map<std::string, std::string> const vertices = readBack(alone.out);
  for (char const* name :
       {"CBCK c\\x00b", "CBCK bell\\x07\\r\\xc2\\x85\\xc2\\x9b&amp;", "EXRF /A:a\\x1b\"\\\\#x"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(vertices.count(name), 1u) << alone.out;
  }
}

}  // namespace
