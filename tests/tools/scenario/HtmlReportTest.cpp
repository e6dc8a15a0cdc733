// The runner's --html report: one self-contained page with a section and a
// picture per step, every text from the scenario escaped, and big graphs cut
// down to what the step touched.
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunnerInvocation.h"
#include "tools/scenario/HtmlReport.h"

namespace {

std::size_t count(std::string const& text, std::string const& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++found;
  return found;
}

// The report of `scenario`, run with `options` besides --html.
std::string reportOf(std::string const& scenario, std::vector<std::string> options = {}) {
  TemporaryDirectory const directory;
  std::string const report = directory.path() + "/report.html";
  options.insert(options.end(), {"--html", report, scenario});
  RunnerResult const run = runRunnerBinary({options});
  EXPECT_EQ(run.status, 0) << run.err;
  return contentOf(report);
}

TEST(HtmlReportTest, ExampleHasOneSectionAndOnePicturePerStepAndNeedsNothingElse) {
  std::string const html = reportOf(kPlant);
  for (int step = 1; step <= 5; ++step)
    EXPECT_EQ(count(html, "<section class=\"step\" id=\"step-" + std::to_string(step) + "\">"), 1u)
        << step;
  EXPECT_EQ(count(html, "<section "), 5u);
  EXPECT_EQ(count(html, "<svg "), 5u);
  EXPECT_NE(html.find("tankBalance  because /Plant:p1/Pump:main#speed changed"), std::string::npos);
  // Nothing is fetched: no source, link, import or url() (the SVG's xmlns
  // names are names, not fetches).
  for (char const* fetch : {"src=", "<link", "@import", "url(", "href=\"http", "href='http"})
    EXPECT_EQ(html.find(fetch), std::string::npos) << fetch;
  EXPECT_EQ(count(html, "<script"), 1u);
}

TEST(HtmlReportTest, EveryTextFromTheScenarioIsEscaped) {
  std::string const hostile = "<script>alert(1)</script>";
  std::string const quoted = R"(\"'&amp;<b>)";
  TemporaryDirectory const directory;
  std::string const scenario = directory.write("s.json", R"({
 "description": ")" + hostile + quoted + R"(",
 "objects": [{"path": "/A:<i>a", "parameters": {"x": {"kind": "Real", "value": 1}}}],
 "callbacks": [{"name": ")" + hostile + R"(", "patterns": ["/*:A"], "types": ["A"]}],
 "steps": [{"title": ")" + hostile + R"(", "set": [{"object": "/A:<i>a", "parameter": "x",
            "kind": "Real", "value": {"expression": "y"}}]}]})");
  std::string const html = reportOf(scenario);
  EXPECT_EQ(count(html, "<script"), 1u);
  EXPECT_EQ(html.find("<i>"), std::string::npos);
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_EQ(html.find("\"'"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  // The picture labels the callback node with its name as text.
  std::smatch label;
  ASSERT_TRUE(std::regex_search(html, label, std::regex("<text[^>]*>&lt;script&gt;alert")));
}

// 210 objects of 210 types, each with a callback of its own; the second
// step changes one object's parameter, so it touches two of the 420 nodes.
std::string manyCallbacks() {
  std::string objects;
  std::string callbacks;
  std::string first;
  for (int i = 0; i < 210; ++i) {
    std::string const type = "T" + std::to_string(i);
    std::string const separator = i ? "," : "";
    objects += separator + R"({"path": "/)" + type +
               R"(:a", "parameters": {"x": {"kind": "Real", "value": 1}}})";
    callbacks += separator + R"({"name": "cb)" + std::to_string(i) + R"(", "patterns": ["/*:)" +
                 type + R"("], "types": [")" + type + R"("]})";
    first += separator + R"({"object": "/)" + type +
             R"(:a", "parameter": "x", "kind": "Real", "value": {"expression": "y"}})";
  }
  return R"({"objects": [)" + objects + R"(], "callbacks": [)" + callbacks +
         R"(], "steps": [{"set": [)" + first +
         R"(]}, {"set": [{"object": "/T7:a", "parameter": "x", "kind": "Real",
                "value": {"expression": "z"}}]}]})";
}

TEST(HtmlReportTest, GraphPastTheLimitShowsOnlyWhatTheStepTouchedAndSaysSo) {
  TemporaryDirectory const directory;
  std::string const html = reportOf(directory.write("s.json", manyCallbacks()));
  std::size_t const second = html.find("<section class=\"step\" id=\"step-2\">");
  ASSERT_NE(second, std::string::npos);
  std::string const step = html.substr(second);
  EXPECT_NE(step.find("The graph has 420 nodes, more than 200: the picture shows only the 2 nodes "
                      "this step touched and their parents."),
            std::string::npos);
  EXPECT_EQ(count(step, "class=\"node\""), 2u);
  EXPECT_NE(step.find(">/T7:a#x<"), std::string::npos);
}

TEST(HtmlReportTest, ExplainCutsThePicturesDownToTheCallbackAndItsParents) {
  std::string const html = reportOf(kPlant, {"--explain", "onPumps"});
  std::size_t const first = html.find("<section class=\"step\" id=\"step-1\">");
  std::size_t const second = html.find("<section class=\"step\" id=\"step-2\">");
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(count(html.substr(first, second - first), "class=\"node\""), 2u);
}

TEST(HtmlReportTest, ReportThatCannotBeWrittenExitsWithThreeAndPrintsNoTrace) {
  TemporaryDirectory const directory;
  std::string const report = directory.path() + "/missing/report.html";
  RunnerResult const run = runRunnerBinary({{"--html", report, kPlant}});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(report + ": cannot write the file: "), std::string::npos) << run.err;
}

// The report needs every step: a run stopped after its first step leaves
// that step on standard output, but writes no report.
TEST(HtmlReportTest, RunStoppedPartWayWritesNoReport) {
  TemporaryDirectory const directory;
  std::string const report = directory.path() + "/report.html";
  RunnerResult const run = runRunnerBinary({{"--max-trace-lines", "20", "--html", report, kPlant}});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("Step 1"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("(--max-trace-lines)"), std::string::npos) << run.err;
  EXPECT_FALSE(std::ifstream(report).good());
}

// One callback watching 100 expression parameters: 101 nodes and 100 edges,
// drawn whole; at 101 callbacks, 201 nodes and 10100 edges, more than a
// picture shows.
std::string watched(TemporaryDirectory const& directory, int callbacks) {
  std::string parameters;
  for (int i = 0; i < 100; ++i) {
    parameters += (i == 0 ? "" : ", ") + std::string("\"p") + std::to_string(i) +
                  R"(": {"kind": "Real", "value": {"expression": "x"}})";
  }
  std::string list;
  for (int i = 0; i < callbacks; ++i) {
    list += (i == 0 ? "" : ", ") + std::string(R"({"name": "c)") + std::to_string(i) +
            R"(", "patterns": ["/*:A"], "types": ["A"]})";
  }
  return directory.write("s" + std::to_string(callbacks) + ".json",
                         R"({"objects": [{"path": "/A:a", "parameters": {)" + parameters +
                             R"(}}], "callbacks": [)" + list +
                             R"(], "steps": [{"set": [{"object": "/A:a", "parameter": "p0", "kind": "Real", "value": {"expression": "y"}}]}]})");
}

// The page's limit is checked before a picture is laid out, assuming
// kMinSvgBytesPerElement per node and edge: each picture takes at least
// that.
TEST(HtmlReportTest, EachNodeAndEdgeOfAPictureTakesAtLeastTheBytesTheLimitAssumes) {
  TemporaryDirectory const directory;
  for (std::string const& scenario : {kPlant, watched(directory, 1)}) {
    SCOPED_TRACE(scenario);
    std::string const html = reportOf(scenario);
    for (std::size_t start = html.find("<svg"); start != std::string::npos;
         start = html.find("<svg", start + 1)) {
      std::string const svg = html.substr(start, html.find("</svg>", start) - start);
      std::size_t const elements = count(svg, "class=\"node\"") + count(svg, "class=\"edge\"");
      EXPECT_GT(elements, 0u);
      EXPECT_GE(svg.size(), elements * kMinSvgBytesPerElement);
    }
  }
}

TEST(HtmlReportTest, APictureOfMoreNodesAndEdgesThanTheLimitIsLeftOut) {
  TemporaryDirectory const directory;
  std::string const html = reportOf(watched(directory, 101));
  EXPECT_EQ(count(html, "<svg"), 0u);
  EXPECT_NE(html.find("The picture would have 201 nodes and 10100 edges, more than " +
                      std::to_string(kPictureElementLimit) + " in all: it is left out."),
            std::string::npos);
  EXPECT_NE(html.find("<pre class=\"trace\">"), std::string::npos);
}

}  // namespace
