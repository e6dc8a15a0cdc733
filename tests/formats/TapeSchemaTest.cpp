// The tape's JSON Schema (docs/tape.schema.json) is a copy of the format's
// names for readers without our code: it must name the format, its
// version, the kinds and the operations exactly as formats/ does, and the
// hosts' and the plug-in's calls on the right side.
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "formats/Kinds.h"
#include "formats/TapeFormat.h"
#include "formats/TapeOperation.h"

namespace {

using json = nlohmann::json;

json schema() {
  std::ifstream in(VORN_SOURCE_DIR "/docs/tape.schema.json");
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

// The operation names that the alternatives of `calls` allow.
std::set<std::string> operations(json const& calls) {
  std::set<std::string> names;
  for (json const& alternative : calls.at("oneOf")) {
    json const& call = alternative.at("properties").at("call");
    if (call.contains("const"))
      names.insert(call["const"].get<std::string>());
    for (json const& name : call.value("enum", json::array()))
      names.insert(name.get<std::string>());
  }
  return names;
}

TEST(TapeSchemaTest, TheSchemaNamesTheFormatTheKindsAndTheOperationsAsTheCodeDoes) {
  json const defs = schema().at("$defs");
  json const& first = defs.at("first").at("properties");
  EXPECT_EQ(first.at("tape").at("const"), kTapeFormatName);
  EXPECT_EQ(first.at("version").at("const"), kTapeVersion);

  json kinds = json::array();
  for (std::size_t which = 0; which < kKindCount; ++which)
    kinds.push_back(kindName(which));
  EXPECT_EQ(defs.at("value").at("properties").at("kind").at("enum"), kinds);

  std::set<std::string> byPlugin;
  std::set<std::string> byHost;
  for (std::size_t at = 0; at < kTapeOperationCount; ++at) {
    TapeOperation const operation = static_cast<TapeOperation>(at);
    (operation < TapeOperation::kExecute ? byPlugin : byHost).insert(tapeOperationName(operation));
  }
  EXPECT_EQ(operations(defs.at("pluginCall")), byPlugin);
  EXPECT_EQ(operations(defs.at("hostCall")), byHost);
}

}  // namespace
