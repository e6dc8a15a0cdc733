// The runner's --html report: one self-contained page with a section and a
// picture per step, every text from the scenario escaped, big graphs cut
// down to what the step touched, and the data the page's script answers
// from. tests/tools/scenario/browser drives the page itself.
#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <utility>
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
  EXPECT_EQ(count(html, "<section class=\"step\""), 5u);
  EXPECT_EQ(count(html, "<svg "), 5u);
  EXPECT_NE(html.find("tankBalance  because /Plant:p1/Pump:main#speed changed"), std::string::npos);
  // Nothing is fetched: no source, link, import or url() (the SVG's xmlns
  // names are names, not fetches).
  for (char const* fetch : {"src=", "<link", "@import", "url(", "href=\"http", "href='http"})
    EXPECT_EQ(html.find(fetch), std::string::npos) << fetch;
  // The class that hides the steps not chosen, the data and the script.
  EXPECT_EQ(count(html, "<script"), 3u);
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
  EXPECT_EQ(count(html, "<script"), 3u);
  EXPECT_EQ(count(html, "</script"), 3u);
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
                      "this step touched and their parents. The focus view draws the "
                      "neighbourhood of a node you choose."),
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
  RunnerResult const run = runRunnerBinary({{"--max-trace-bytes", "1200", "--html", report, kPlant}});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("Step 1"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("(--max-trace-bytes)"), std::string::npos) << run.err;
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

// At 100 callbacks, 200 nodes, drawn whole but for their 10000 edges; at
// 101, a graph cut down to the part the step touched, which is all of it.
TEST(HtmlReportTest, APictureOfMoreNodesAndEdgesThanTheLimitIsLeftOut) {
  TemporaryDirectory const directory;
  std::string const whole = reportOf(watched(directory, 100));
  EXPECT_EQ(count(whole, "<svg"), 0u);
  EXPECT_NE(whole.find("<p class=\"cut\">The graph, 200 nodes and 10000 edges, is more than the " +
                       std::to_string(kPictureElementLimit) +
                       " nodes and edges a picture shows: there is no picture. The focus view "
                       "draws the neighbourhood of a node you choose.</p>"),
            std::string::npos);
  EXPECT_NE(whole.find("<pre class=\"trace\">"), std::string::npos);
  std::string const cut = reportOf(watched(directory, 101));
  EXPECT_EQ(count(cut, "<svg"), 0u);
  EXPECT_NE(cut.find("<p class=\"cut\">The graph has 201 nodes, more than 200 to draw whole, and "
                     "the part this step touched, 201 nodes and 10100 edges, is more than the " +
                     std::to_string(kTouchedElementLimit) +
                     " nodes and edges the picture of a part shows: there is no picture. The "
                     "focus view draws the neighbourhood of a node you choose.</p>"),
            std::string::npos);
  EXPECT_EQ(count(cut, "class=\"cut\""), 1u);
}

// The page's data for its script, parsed.
nlohmann::json dataOf(std::string const& html) {
  std::string const open = "<script type=\"application/json\" id=\"report-data\">";
  std::size_t const start = html.find(open);
  EXPECT_NE(start, std::string::npos);
  std::size_t const from = start + open.size();
  return nlohmann::json::parse(html.substr(from, html.find("</script>", from) - from));
}

// The section of step `number`.
std::string sectionOf(std::string const& html, int number) {
  std::size_t const start =
      html.find("<section class=\"step\" id=\"step-" + std::to_string(number) + "\">");
  EXPECT_NE(start, std::string::npos) << number;
  return html.substr(start, html.find("</section>", start) - start);
}

std::string fullName(nlohmann::json const& data, std::size_t number) {
  return data["nodes"][number][0].get<std::string>() + " " +
         data["nodes"][number][1].get<std::string>();
}

// Each node's <title> is its full name, and its data-node its number in
// the page's table; each edge names both ends.
TEST(HtmlReportTest, PicturesNameEachNodeAndEdgeInFullAndByItsNumberInThePagesTable) {
  std::string const html = reportOf(kPlant);
  nlohmann::json const data = dataOf(html);
  std::regex const node(
      R"re(<g id="s\d+_n\d+" class="node[^"]*" tabindex="0" data-node="(\d+)">\n<title>([^<]*)</title>)re");
  std::regex const edge(
      R"re(<g id="s\d+_e\d+" class="edge[^"]*" data-from="(\d+)" data-to="(\d+)">\n<title>([^<]*)</title>)re");
  std::size_t nodes = 0;
  for (auto at = std::sregex_iterator(html.begin(), html.end(), node); at != std::sregex_iterator();
       ++at, ++nodes)
    EXPECT_EQ((*at)[2].str(), fullName(data, std::stoul((*at)[1].str())));
  std::size_t edges = 0;
  for (auto at = std::sregex_iterator(html.begin(), html.end(), edge); at != std::sregex_iterator();
       ++at, ++edges) {
    EXPECT_EQ((*at)[3].str(), fullName(data, std::stoul((*at)[1].str())) + " &#8594; " +
                                  fullName(data, std::stoul((*at)[2].str())));
  }
  EXPECT_EQ(nodes, count(html, "class=\"node\"") + count(html, "class=\"node removed\""));
  EXPECT_EQ(edges, count(html, "class=\"edge\"") + count(html, "class=\"edge removed\""));
  EXPECT_GT(edges, 0u);
  EXPECT_NE(html.find("<title>CBCK tankBalance</title>"), std::string::npos);
  EXPECT_FALSE(std::regex_search(html, std::regex("<title>n\\d")));
}

// The steps' nodes and edges that came and went, replayed in order, give
// the graph each picture shows (the example's graphs are drawn whole), and
// what went is drawn ghosted and listed.
TEST(HtmlReportTest, StepsDataReplayedGiveEachPicturesGraphAndWhatWentIsDrawnAsRemoved) {
  std::string const html = reportOf(kPlant);
  nlohmann::json const data = dataOf(html);
  std::set<std::size_t> nodes;
  std::set<std::pair<std::size_t, std::size_t>> edges;
  ASSERT_EQ(data["steps"].size(), 5u);
  for (int number = 1; number <= 5; ++number) {
    SCOPED_TRACE(number);
    nlohmann::json const& step = data["steps"][number - 1];
    for (auto const& pair : step["removedEdges"])
      edges.erase({pair[0], pair[1]});
    for (auto const& at : step["removed"])
      nodes.erase(at.get<std::size_t>());
    for (auto const& at : step["added"])
      nodes.insert(at.get<std::size_t>());
    for (auto const& pair : step["addedEdges"])
      edges.emplace(pair[0], pair[1]);
    std::string const section = sectionOf(html, number);
    std::set<std::size_t> drawn;
    std::regex const node(R"re(class="node" tabindex="0" data-node="(\d+)")re");
    for (auto at = std::sregex_iterator(section.begin(), section.end(), node);
         at != std::sregex_iterator(); ++at)
      drawn.insert(std::stoul((*at)[1].str()));
    std::set<std::pair<std::size_t, std::size_t>> drawnEdges;
    std::regex const edge(R"re(class="edge" data-from="(\d+)" data-to="(\d+)")re");
    for (auto at = std::sregex_iterator(section.begin(), section.end(), edge);
         at != std::sregex_iterator(); ++at)
      drawnEdges.emplace(std::stoul((*at)[1].str()), std::stoul((*at)[2].str()));
    EXPECT_EQ(drawn, nodes);
    EXPECT_EQ(drawnEdges, edges);
    EXPECT_EQ(count(section, "class=\"node removed\""), step["removed"].size());
  }
  std::string const last = sectionOf(html, 5);
  EXPECT_NE(last.find("class=\"node removed\" tabindex=\"0\" data-node=\""), std::string::npos);
  EXPECT_NE(last.find("<title>EXRF /Plant:p1/Pump:main#flow</title>"), std::string::npos);
  EXPECT_NE(last.find("<li class=\"node-removed\">node removed: <span class=\"name\">EXRF "
                      "/Plant:p1/Pump:main#flow</span></li>"),
            std::string::npos);
  EXPECT_NE(sectionOf(html, 3).find("<li class=\"callback-added\">callback added: <span "
                                    "class=\"name\">logPumps</span></li>"),
            std::string::npos);
  EXPECT_NE(sectionOf(html, 4).find("<li class=\"callback-removed\">callback removed: <span "
                                    "class=\"name\">onPumps</span></li>"),
            std::string::npos);
  EXPECT_EQ(sectionOf(html, 2).find("class=\"events\""), std::string::npos);
}

// The items of the list of events of step `number`, as their text reads.
std::vector<std::string> eventsOf(std::string const& html, int number) {
  std::string const section = sectionOf(html, number);
  std::vector<std::string> items;
  std::regex const item(R"re(<li class="[a-z-]+">(.*)</li>)re");
  std::size_t const start = section.find("<ul class=\"events\">");
  if (start == std::string::npos)
    return items;
  std::string const list = section.substr(start, section.find("</ul>", start) - start);
  for (auto at = std::sregex_iterator(list.begin(), list.end(), item);
       at != std::sregex_iterator(); ++at)
    items.push_back(std::regex_replace((*at)[1].str(), std::regex("<[^>]*>"), ""));
  return items;
}

// The objects and callbacks that came and went are those the step's trace
// tells, in its order: the callbacks a run starts with are no step's
// event, and --explain tells of its callback only.
TEST(HtmlReportTest, StepsListTheObjectsAndCallbacksThatTheTraceSaysCameOrWent) {
  std::string const building = reportOf(kBuilding);
  std::string const explained = reportOf(kBuilding, {"--explain", "sensorAlarm"});
  std::string const plant = reportOf(kPlant);
  struct Case {
    std::string const* html;
    int step;
    std::vector<std::string> events;
  } const cases[] = {
      {&building, 1, {}},
      {&building, 3,
       {"object removed: /Building:hq/Floor:f1/Room:r12 (and 1 below)",
        "node removed: EXRF /Building:hq/Floor:f1/Room:r12#offset",
        "node removed: EXRF /Building:hq/Floor:f1/Room:r12/Thermostat:t12#setpoint",
        "3 edges removed"}},
      {&building, 4,
       {"object added: /Building:hq/Floor:f3/Room:r31 (and 1 above)",
        "object added: /Building:hq/Floor:f3/Room:r31/Thermostat:t31"}},
      {&building, 5,
       {"callback added: sensorAlarm", "callback removed: roomComfort",
        "node removed: CBCK roomComfort", "1 edge removed"}},
      {&building, 7,
       {"object removed: /Building:hq/Floor:f1/Room:r11/Thermostat:t11", "3 edges removed"}},
      {&building, 8, {"callback added: lateThermostats"}},
      {&explained, 5, {"callback added: sensorAlarm"}},
      {&plant, 1, {}},
      {&plant, 3, {"callback added: logPumps"}},
      {&plant, 4, {"callback removed: onPumps", "node removed: CBCK onPumps", "2 edges removed"}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE((c.html == &plant ? "plant, step " : "building, step ") + std::to_string(c.step) +
                 (c.html == &explained ? ", --explain sensorAlarm" : ""));
    EXPECT_EQ(eventsOf(*c.html, c.step), c.events);
  }
}

// A click on a node marks its chains from the step's changed parameters:
// each starts at a changed parameter and runs along edges of the step's
// picture (an edge the step removed among them, ghosted), through the
// expressions that read it, down to the node.
TEST(HtmlReportTest, ChainsOfANodeRunFromTheChangedParametersAlongThePicturesEdges) {
  std::string const html = reportOf(kBuilding);
  nlohmann::json const data = dataOf(html);
  std::size_t chains = 0;
  for (int number = 1; number <= static_cast<int>(data["steps"].size()); ++number) {
    SCOPED_TRACE(number);
    nlohmann::json const& step = data["steps"][number - 1];
    if (!step.contains("paths"))
      continue;
    std::string const section = sectionOf(html, number);
    std::set<std::size_t> const changed(step["changed"].begin(), step["changed"].end());
    for (auto const& [key, nodeChains] : step["paths"].items()) {
      std::size_t const node = std::stoul(key);
      EXPECT_NE(std::find(step["updated"].begin(), step["updated"].end(), node),
                step["updated"].end());
      for (auto const& chain : nodeChains) {
        ++chains;
        ASSERT_FALSE(chain.empty());
        EXPECT_EQ(changed.count(chain[0].get<std::size_t>()), 1u) << fullName(data, chain[0]);
        std::vector<std::size_t> along(chain.begin(), chain.end());
        along.push_back(node);
        for (std::size_t i = 1; i < along.size(); ++i) {
          std::string const ends = " data-from=\"" + std::to_string(along[i - 1]) +
                                   "\" data-to=\"" + std::to_string(along[i]) + "\"";
          EXPECT_TRUE(section.find("class=\"edge\"" + ends) != std::string::npos ||
                      section.find("class=\"edge removed\"" + ends) != std::string::npos)
              << fullName(data, along[i - 1]) << " -> " << fullName(data, along[i]);
        }
      }
    }
  }
  EXPECT_GT(chains, 0u);
  // The base setpoint reaches the sensor's callback through t11's setpoint,
  // which its alarm reads, then the alarm.
  nlohmann::json const& second = data["steps"][1];
  std::vector<std::string> named;
  for (auto const& [key, nodeChains] : second["paths"].items()) {
    if (fullName(data, std::stoul(key)) != "CBCK roomComfort")
      continue;
    for (auto const& at : nodeChains.at(0))
      named.push_back(fullName(data, at));
  }
  EXPECT_EQ(named, (std::vector<std::string>{
                       "EXRF /Building:hq#baseSetpoint",
                       "EXRF /Building:hq/Floor:f1/Room:r11/Thermostat:t11#setpoint",
                       "EXRF /Building:hq/Floor:f1/Room:r11/Sensor:s11#tooWarm"}));
  // Without reads, no step holds chains.
  nlohmann::json const plain = dataOf(reportOf(kPlant));
  for (auto const& step : plain["steps"])
    EXPECT_FALSE(step.contains("paths"));
}

// What a click on a callback tells: the lines --explain prints for it at
// that step.
TEST(HtmlReportTest, EachUpdatedCallbacksExplainLinesAreThoseOfExplain) {
  std::string const html = reportOf(kPlant);
  nlohmann::json const data = dataOf(html);
  for (std::string const callback : {"tankBalance", "onPumps", "logPumps"}) {
    SCOPED_TRACE(callback);
    RunnerResult const run = runRunnerBinary({{"--explain", callback, kPlant}});
    ASSERT_EQ(run.status, 0) << run.err;
    std::size_t number = 0;
    while (fullName(data, number) != "CBCK " + callback)
      ++number;
    std::size_t explained = 0;
    for (std::size_t step = 1; step <= 5; ++step) {
      nlohmann::json const& lines = data["steps"][step - 1]["explain"];
      if (!lines.contains(std::to_string(number)))
        continue;
      ++explained;
      std::size_t const start = run.out.find("Step " + std::to_string(step) + ":");
      std::size_t const body = run.out.find('\n', start) + 1;
      std::size_t const end = run.out.find("\nStep ", body);
      // The steps of the text trace are separated by a blank line.
      std::string expected = run.out.substr(body, end == std::string::npos ? end : end - body);
      while (expected.size() > 1 && expected.compare(expected.size() - 2, 2, "\n\n") == 0)
        expected.pop_back();
      EXPECT_EQ(lines[std::to_string(number)].get<std::string>(), expected) << step;
    }
    EXPECT_GT(explained, 0u);
  }
}

// A step that updates more callbacks than the page explains holds the
// --explain lines of the first kExplainedCallbacks and says so.
TEST(HtmlReportTest, PageHoldsTheExplainLinesOfAtMostSoManyCallbacksOfAStep) {
  TemporaryDirectory const directory;
  nlohmann::json const data = dataOf(reportOf(directory.write("s.json", manyCallbacks())));
  EXPECT_EQ(data["steps"][0]["explain"].size(), kExplainedCallbacks);
  EXPECT_FALSE(data["steps"][0]["explainedAll"].get<bool>());
  EXPECT_EQ(data["steps"][1]["explain"].size(), 1u);
  EXPECT_TRUE(data["steps"][1]["explainedAll"].get<bool>());
}

// The marks of the legend, in its order.
std::vector<std::string> legendOf(std::string const& html) {
  std::vector<std::string> marks;
  std::regex const entry("<li data-mark=\"([a-zA-Z]+)\">");
  std::size_t const start = html.find("<ul class=\"legend\"");
  std::string const legend = html.substr(start, html.find("</ul>", start) - start);
  for (auto at = std::sregex_iterator(legend.begin(), legend.end(), entry);
       at != std::sregex_iterator(); ++at)
    marks.push_back((*at)[1].str());
  return marks;
}

TEST(HtmlReportTest, LegendHoldsTheMarksTheReportDrawsAndNothingElse) {
  // The example draws every mark, a node that went among them.
  EXPECT_EQ(legendOf(reportOf(kPlant)),
            (std::vector<std::string>{"CBCK", "EXRF", "changed", "announced", "pending", "removed",
                                      "chosen", "parent", "child"}));
  // Expressions that read parameters: a click marks the chains from the
  // changed ones.
  EXPECT_EQ(legendOf(reportOf(kBuilding)),
            (std::vector<std::string>{"CBCK", "EXRF", "changed", "announced", "pending", "removed",
                                      "chosen", "parent", "child", "path"}));
  // One callback watching 100 parameters: none went, and the callback is
  // announced and pending.
  TemporaryDirectory const directory;
  EXPECT_EQ(legendOf(reportOf(watched(directory, 1))),
            (std::vector<std::string>{"CBCK", "EXRF", "changed", "announced", "pending", "chosen",
                                      "parent", "child"}));
  // A step that only sets a plain value: one object, no expression, no
  // callback concerned, so no node at all.
  std::string const plain = directory.write("plain.json", R"({
 "objects": [{"path": "/A:a", "parameters": {"x": {"kind": "Real", "value": 1}}}],
 "callbacks": [{"name": "c", "patterns": ["/*:A"], "types": ["B"]}],
 "steps": [{"set": [{"object": "/A:a", "parameter": "x", "kind": "Real", "value": 2}]}]})");
  std::string const html = reportOf(plain);
  EXPECT_EQ(legendOf(html), (std::vector<std::string>{"chosen", "parent", "child"}));
  EXPECT_NE(sectionOf(html, 1).find("callback without a node: <span class=\"name\">c</span>"),
            std::string::npos);
}

// A graph past kWholeGraphNodeLimit whose touched part is past
// kTouchedElementLimit gets no picture, and its note says so once.
TEST(HtmlReportTest, LargeTouchedPartGetsNoPictureAndOneNoteThatSaysSo) {
  TemporaryDirectory const directory;
  std::string const html = reportOf(directory.write("s.json", manyCallbacks()));
  std::string const first = sectionOf(html, 1);
  EXPECT_EQ(count(first, "<svg"), 0u);
  EXPECT_NE(first.find("The graph has 420 nodes, more than 200 to draw whole, and the part this "
                       "step touched, 420 nodes and 210 edges, is more than the " +
                       std::to_string(kTouchedElementLimit) +
                       " nodes and edges the picture of a part shows: there is no picture."),
            std::string::npos);
  EXPECT_EQ(count(first, "class=\"cut\""), 1u);
}

// A trace of more lines than show at first keeps the rest behind a line
// that opens it; the two parts are the trace.
TEST(HtmlReportTest, LongTraceShowsItsFirstLinesAndTheRestOnRequest) {
  TemporaryDirectory const directory;
  std::string const first = sectionOf(reportOf(directory.write("s.json", manyCallbacks())), 1);
  // Found by hand: std::regex recurses per character of so long a text.
  std::string const open = "<pre class=\"trace\">";
  std::string const summary = "<details class=\"trace-rest\"><summary>the trace's other ";
  std::size_t const shown = first.find(open) + open.size();
  std::size_t const shownEnd = first.find("</pre>\n" + summary, shown);
  ASSERT_NE(shownEnd, std::string::npos);
  std::size_t const said = shownEnd + 7 + summary.size();
  std::string const lines = first.substr(said, first.find(' ', said) - said);
  std::size_t const rest = first.find(open, said) + open.size();
  std::size_t const restEnd = first.find("</pre></details>", rest);
  ASSERT_NE(restEnd, std::string::npos);
  EXPECT_EQ(count(first.substr(shown, shownEnd - shown), "\n"), 60u);
  EXPECT_EQ(std::to_string(count(first.substr(rest, restEnd - rest), "\n")), lines);
  EXPECT_NE(first.substr(rest, restEnd - rest).find("pending      cb209"), std::string::npos);
}

}  // namespace
