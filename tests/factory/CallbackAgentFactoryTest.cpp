/*
 * Checks that the factory turns one exact agent name into an agent that is already registered with
 * the host's dependency manager as a source of "CBCK" nodes. The fixture holds the rules, a
 * manager that logs registrations, and the pool; the tests build factories over them, ask for
 * agents and read the log to see who registered where. Copies, assignments and moves are told
 * apart by which manager receives the registration. One test also runs an agent on a change,
 * following it from the announcement through the node to the pending callback.
 */
#include "factory/CallbackAgentFactory.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "agent/CallbackDependencyAgent.h"
#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/DependencyManager.h"
#include "host/IModelAgent.h"
#include "host/IUpdateableObjectSource.h"
#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "inmemory/BasicRules.h"
#include "inmemory/InMemoryModel.h"
#include "inmemory/ModelChange.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"

namespace {

using Parameters = std::map<std::string, std::string>;

// A type of its own, so the test of a refusal cannot be satisfied by some other exception.
class RegistrationRefused : public std::exception {
 public:
  char const* what() const noexcept override { return "registration refused"; }
};

// Records every registration as it is made, and refuses them on request.
class RecordingDependencyManager : public DependencyManager {
 public:
  // The source is kept as an address to compare with; the record does not own it and does not keep
  // the agent alive.
  struct Registration {
    std::string nodeType;
    IUpdateableObjectSource* source;
  };

  void registerObjectSource(std::string const& nodeType, IUpdateableObjectSource& source) override {
    // Logged before the refusal, so a refused attempt counts as well: it leaves one record here
    // and no source in the manager.
    registrations.push_back(Registration{nodeType, &source});
    if (refusing)
      throw RegistrationRefused();
    // Passes the registration on, so that sources(), announcements() and findNode() work as in an
    // ordinary manager.
    DependencyManager::registerObjectSource(nodeType, source);
  }

  std::vector<Registration> registrations;
  bool refusing = false;
};

// The "CBCK" source that `agent` is, or null when it is not a
// CallbackDependencyAgent.
IUpdateableObjectSource* callbackSourceOf(IModelAgent* agent) {
  // Registrations hold the address of the agent's source base, which can differ from that of its
  // IModelAgent base. Converting through the concrete class makes the two comparable.
  return dynamic_cast<CallbackDependencyAgent*>(agent);
}

class CallbackAgentFactoryTest : public ::testing::Test {
 protected:
  // Declared in the fixture, so these outlive the factories and agents that are local to a test.
  BasicRules rules;
  RecordingDependencyManager manager;
  CallbackPool pool;
};

TEST_F(CallbackAgentFactoryTest, MakesACallbackDependencyAgentRegisteredBeforeItIsReturned) {
  CallbackAgentFactory const factory(rules, manager, pool);
  // The parameters must make no difference, even when one has the agent's name as its key.
  for (Parameters const& parameters :
       {Parameters{}, Parameters{{"CallbackDependency", "x"}, {"mode", "fast"}}}) {
    SCOPED_TRACE(parameters.size());
    // The log carries over from round to round; without this the second round would find two
    // records.
    manager.registrations.clear();

    std::unique_ptr<IModelAgent> const agent(factory.createAgent("CallbackDependency", parameters));

    IUpdateableObjectSource* const source = callbackSourceOf(agent.get());
    ASSERT_NE(source, nullptr);
    // Nothing has run the agent yet, so the registration must have happened inside createAgent().
    ASSERT_EQ(manager.registrations.size(), 1u);
    EXPECT_EQ(manager.registrations[0].nodeType, "CBCK");
    EXPECT_EQ(manager.registrations[0].source, source);
  }
}

TEST_F(CallbackAgentFactoryTest, OnlyTheExactNameMakesAnAgent) {
  CallbackAgentFactory const factory(rules, manager, pool);
  // Near misses: another case, a space after or before, a letter short, no text, and the node type
  // in place of the agent's name.
  for (char const* name : {"callbackdependency", "CallbackDependency ", " CallbackDependency",
                           "CallbackDependenc", "", "CBCK"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(factory.createAgent(name, {}), nullptr);
  }
  // A refused name must not leave a registration behind either.
  EXPECT_TRUE(manager.registrations.empty());
}

TEST_F(CallbackAgentFactoryTest, EveryCallMakesAndRegistersAnotherAgent) {
  CallbackAgentFactory const factory(rules, manager, pool);

  std::unique_ptr<IModelAgent> const first(factory.createAgent("CallbackDependency", {}));
  std::unique_ptr<IModelAgent> const second(factory.createAgent("CallbackDependency", {}));

  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  // Both agents are still alive here, and the manager lists them in the order they were made.
  EXPECT_EQ(manager.sources("CBCK"),
            (std::vector<IUpdateableObjectSource*>{callbackSourceOf(first.get()),
                                                   callbackSourceOf(second.get())}));
}

TEST_F(CallbackAgentFactoryTest, ACopyOutlivesItsOriginalAndWorksOnTheSameHostObjects) {
  // On the heap, so that it can be destroyed before the copy is used; a copy that leaned on its
  // original would fail below.
  auto original = std::make_unique<CallbackAgentFactory>(rules, manager, pool);
  CallbackAgentFactory const copy(*original);
  original.reset();

  std::unique_ptr<IModelAgent> const agent(copy.createAgent("CallbackDependency", {}));
  ASSERT_NE(agent, nullptr);
  EXPECT_EQ(manager.sources("CBCK"),
            std::vector<IUpdateableObjectSource*>{callbackSourceOf(agent.get())});

  InMemoryModel model;
  ParameterPath const speed(ObjectPath("/Plant:p1/Pump:a"), "speed");
  // Gives the pump's speed an expression, and the callback added next is for "Pump", so the change
  // concerns it.
  model.setParameter(speed, RealParameter(Expression{"2 * base"}));
  pool.addCallback(std::make_shared<CallbackAgent>("pumpWatch", std::vector<ObjectPath>(),
                                                   std::vector<std::string>{"Pump"}));
  agent->execute(model, model, ModelChange({speed}));

  // Guards the access to the first announcement below.
  ASSERT_FALSE(manager.announcements().empty());
  EXPECT_EQ(manager.announcements()[0].info, NodeInfo("CBCK", "pumpWatch"));
  IUpdateable* const node = manager.findNode(NodeInfo("CBCK", "pumpWatch"));
  ASSERT_NE(node, nullptr);
  // Updating the node marks the callback in the fixture's pool, which shows that the copy works on
  // the same pool as well as the same manager.
  node->update();
  EXPECT_TRUE(pool.getCallback("pumpWatch")->isPending());
}

TEST_F(CallbackAgentFactoryTest, AssignmentSharesTheOtherFactorysHostObjects) {
  RecordingDependencyManager otherManager;
  CallbackPool otherPool;
  CallbackAgentFactory const factory(rules, manager, pool);
  CallbackAgentFactory assigned(rules, otherManager, otherPool);

  // The target was built over other host objects and must now refer to those of `factory`; the
  // counts below would be swapped had it kept its own.
  assigned = factory;
  std::unique_ptr<IModelAgent> const agent(assigned.createAgent("CallbackDependency", {}));

  EXPECT_EQ(manager.registrations.size(), 1u);
  EXPECT_TRUE(otherManager.registrations.empty());
}

TEST_F(CallbackAgentFactoryTest, AMovedFromFactoryMakesNothingAndTheTargetTakesOver) {
  RecordingDependencyManager otherManager;
  CallbackPool otherPool;
  CallbackAgentFactory byConstruction(rules, manager, pool);
  CallbackAgentFactory byAssignment(rules, manager, pool);
  CallbackAgentFactory constructed(std::move(byConstruction));
  CallbackAgentFactory assigned(rules, otherManager, otherPool);
  assigned = std::move(byAssignment);

  // Asking a moved-from factory is allowed and gives null, even for the name it knew before.
  EXPECT_EQ(byConstruction.createAgent("CallbackDependency", {}), nullptr);
  EXPECT_EQ(byAssignment.createAgent("CallbackDependency", {}), nullptr);
  // Still empty, so the two registrations counted at the end come from the targets of the moves.
  EXPECT_TRUE(manager.registrations.empty());

  std::unique_ptr<IModelAgent> const first(constructed.createAgent("CallbackDependency", {}));
  std::unique_ptr<IModelAgent> const second(assigned.createAgent("CallbackDependency", {}));
  EXPECT_NE(first, nullptr);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(manager.registrations.size(), 2u);
  EXPECT_TRUE(otherManager.registrations.empty());
}

TEST_F(CallbackAgentFactoryTest, ARefusedRegistrationPassesOutAndReturnsNoAgent) {
  CallbackAgentFactory const factory(rules, manager, pool);
  manager.refusing = true;

  EXPECT_THROW(factory.createAgent("CallbackDependency", {}), RegistrationRefused);

  EXPECT_EQ(manager.registrations.size(), 1u);
  // The refusal was thrown before the base class took the source, so no address of the failed
  // agent stays in the manager.
  EXPECT_TRUE(manager.sources("CBCK").empty());
}

}  // namespace
