/*
 * Checks when an agent's aspect lets a change through to doExecute, and that the arguments arrive
 * as the caller's own objects. A recording subclass returns a fixed aspect and notes the addresses
 * it is called with. Each case builds a change from object texts, runs a new agent through the
 * IModelAgent interface and looks at the recorded calls.
 */
#include "host/AspectMatchedAgent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/ModelAspect.h"
#include "host/ParameterPath.h"
#include "inmemory/InMemoryModel.h"
#include "inmemory/ModelChange.h"
#include "model/ObjectPath.h"

namespace {

// Records the arguments of every doExecute call.
class RecordingAgent : public AspectMatchedAgent {
 public:
  struct Call {
    IModelData const* data;
    IModel* model;
    IModelChange const* change;
  };

  explicit RecordingAgent(ModelAspect aspect) : aspect_(aspect) {}

  ModelAspect aspect() const override { return aspect_; }

  void doExecute(IModelData const& data, IModel& model, IModelChange const& change) override {
    // Only addresses are kept, so a recorded call may be compared but not dereferenced once the
    // caller's objects are gone.
    calls.push_back(Call{&data, &model, &change});
  }

  std::vector<Call> calls;

 private:
  ModelAspect aspect_;
};

ModelAspect wholeModel() {
  ModelAspect aspect;
  aspect.setAll();
  return aspect;
}

ModelChange changeOf(std::vector<char const*> const& objects) {
  ModelChange change;
  for (char const* object : objects)
    change.add(ParameterPath(ObjectPath(object), "speed"));
  return change;
}

struct ExecuteCase {
  char const* what;
  ModelAspect aspect;
  std::vector<char const*> changedObjects;
  bool runs;
};

TEST(AspectMatchedAgentTest, RunsDoExecuteForTheChangesOfItsAspect) {
  // The type has to be that of a changed object itself: "/Pump:a/Motor:m" has Pump only above it
  // and does not run. One match is enough, so "/Plant:p1" beside "/Pump:b" runs. An empty change
  // runs only for the whole model.
  std::vector<ExecuteCase> const cases = {
      {"whole model, empty change", wholeModel(), {}, true},
      {"whole model, any object", wholeModel(), {"/Plant:p1"}, true},
      {"typed, object of the type", ModelAspect("Pump"), {"/Plant:p1/Pump:main"}, true},
      {"typed, one of several objects", ModelAspect("Pump"), {"/Plant:p1", "/Pump:b"}, true},
      {"typed, type only above the object", ModelAspect("Pump"), {"/Pump:a/Motor:m"}, false},
      {"typed, name matches, type not", ModelAspect("Pump"), {"/Plant:Pump"}, false},
      {"typed, empty change", ModelAspect("Pump"), {}, false},
      {"default aspect", ModelAspect(), {"/Pump:a"}, false},
      {"default aspect, parameter of the root", ModelAspect(), {"/"}, false},
  };
  InMemoryModel model;
  for (ExecuteCase const& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingAgent agent(c.aspect);
    ModelChange const change = changeOf(c.changedObjects);
    IModelAgent& asAgent = agent;
    asAgent.execute(model, model, change);
    if (!c.runs) {
      EXPECT_TRUE(agent.calls.empty());
      continue;
    }
    ASSERT_EQ(agent.calls.size(), 1u);
    // One InMemoryModel serves as both data and model, so both addresses lead back to it.
    EXPECT_EQ(agent.calls[0].data, &model);
    EXPECT_EQ(agent.calls[0].model, &model);
    EXPECT_EQ(agent.calls[0].change, &change);
  }
}

TEST(AspectMatchedAgentTest, AgentInfoDefaultsToTheEmptyText) {
  RecordingAgent const agent(wholeModel());
  EXPECT_EQ(agent.agentInfo(), "");
}

}  // namespace
