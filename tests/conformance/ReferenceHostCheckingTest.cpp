// The reference host's checking mode: the plug-in runs on the host through
// the checking decorators, with the same results, and a breach of the
// host's promises comes out of applyChange().
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "conformance/CheckingSource.h"
#include "conformance/HostPromiseBreach.h"
#include "host/NodeTypes.h"
#include "inmemory/ReferenceHost.h"

namespace {

ObjectPath const kMain("/Plant:p1/Pump:main");
ObjectPath const kTank("/Plant:p1/Tank:t1");
ParameterPath const kSpeed(kMain, "speed");
ParameterPath const kLevel(kTank, "level");

std::shared_ptr<CallbackAgent> makeCallback(std::string const& name, char const* type) {
  return std::make_shared<CallbackAgent>(
      name, std::vector<ObjectPath>{ObjectPath("/*:Plant/*:Pump"), ObjectPath("/*:Plant/*:Tank")},
      std::vector<std::string>{type});
}

// What the host shows after each of three changes.
struct Outcome {
  std::vector<std::string> announced;  // "existing name" per announcement
  std::vector<std::string> updated;
  std::vector<std::string> pending;
  std::vector<std::string> affected;  // of every callback, in order
};

std::vector<Outcome> run(ReferenceHost& host) {
  host.addObject(kMain);
  host.addObject(kTank);
  host.addCallback(makeCallback("pumps", "Pump"));
  host.addCallback(makeCallback("tank", "Tank"));
  struct Edit {
    ParameterPath parameter;
    ParameterValue value;
  };
  std::vector<Outcome> outcomes;
  for (Edit const& edit : {Edit{kSpeed, RealParameter(Expression{"v"})},
                           Edit{kLevel, RealParameter(Expression{"speed / 2"})},
                           Edit{kSpeed, RealParameter(1450.0)}}) {
    host.setParameter(edit.parameter, edit.value);
    ReferenceHost::ChangeResult const result = host.applyChange();
    Outcome outcome;
    for (auto const& announcement : result.announcements) {
      outcome.announced.push_back(std::string(announcement.existing ? "existing " : "new ") +
                                  announcement.info.name());
    }
    for (NodeInfo const& node : result.pass.updated)
      outcome.updated.push_back(node.name());
    outcome.pending = host.pendingCallbacks();
    for (std::string const& name : host.pool().getCallbackNames()) {
      for (ParameterPath const& parameter : host.pool().getCallback(name)->affectedExprParams())
        outcome.affected.push_back(name + ": " + parameter.str());
    }
    host.resetPending();
    outcomes.push_back(outcome);
  }
  return outcomes;
}

TEST(ReferenceHostCheckingTest, ThePlugInDoesTheSameThroughTheCheckingDecorators) {
  ReferenceHost plain;
  ReferenceHost checked(ReferenceHost::Options{true});
  std::vector<Outcome> const expected = run(plain);
  std::vector<Outcome> const outcomes = run(checked);
  ASSERT_EQ(outcomes.size(), expected.size());
  for (std::size_t step = 0; step < outcomes.size(); ++step) {
    SCOPED_TRACE("step " + std::to_string(step + 1));
    EXPECT_EQ(outcomes[step].announced, expected[step].announced);
    EXPECT_EQ(outcomes[step].updated, expected[step].updated);
    EXPECT_EQ(outcomes[step].pending, expected[step].pending);
    EXPECT_EQ(outcomes[step].affected, expected[step].affected);
  }
  // Something happened at all, so the equality says something.
  EXPECT_FALSE(expected.front().updated.empty());
}

// A host that deletes a callback node it got breaks a promise; with the
// checks on, the next change reports it.
TEST(ReferenceHostCheckingTest, ABreachOfTheHostComesOutOfTheNextChange) {
  ReferenceHost host(ReferenceHost::Options{true});
  host.addObject(kMain);
  host.addCallback(makeCallback("pumps", "Pump"));
  host.setParameter(kSpeed, RealParameter(Expression{"v"}));
  host.applyChange();
  std::vector<IUpdateableObjectSource*> const sources =
      host.dependencyManager().sources(kCallbackNodeType);
  ASSERT_EQ(sources.size(), 1u);
  ASSERT_NE(dynamic_cast<CheckingSource*>(sources.front()), nullptr)
      << "the plug-in's source is not watched";
  // Acting as a broken manager.
  delete host.dependencyManager().findNode(NodeInfo(kCallbackNodeType, "pumps"));
  host.setParameter(kSpeed, RealParameter(Expression{"v + 1"}));
  try {
    host.applyChange();
    ADD_FAILURE() << "no breach reported";
  } catch (HostPromiseBreach const& breach) {
    EXPECT_STREQ(breach.what(),
                 "the dependency manager never deletes a node pointer it got: the host deleted the "
                 "node for CBCK pumps that createUpdateableObject gave it");
  }
}

}  // namespace
