// A registration that throws inside the factory: the fault reaches the caller
// and the half-made agent is released. The leak itself shows under
// LeakSanitizer and valgrind, which fail the run when the agent is kept.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>

#include "factory/CallbackAgentFactory.h"
#include "host/CallbackPool.h"
#include "host/IModelAgent.h"
#include "inmemory/BasicRules.h"
#include "support/faults/FaultInjectingDependencyManager.h"
#include "support/faults/FaultKind.h"
#include "support/faults/FaultPlan.h"
#include "support/faults/HostOp.h"
#include "support/faults/InjectedHostFault.h"

namespace {

class RegistrationFault : public ::testing::TestWithParam<FaultKind> {
 protected:
  FaultPlan plan;
  FaultInjectingDependencyManager manager{plan};
  CallbackPool pool;
  BasicRules rules;
  CallbackAgentFactory factory{rules, manager, pool};
};

TEST_P(RegistrationFault, ReachesTheCallerAndLeavesNothingRegistered) {
  plan.arm(1, GetParam());
  auto const create = [this] { return factory.createAgent("CallbackDependency", {}); };
  switch (GetParam()) {
    case FaultKind::kRuntimeError:
      EXPECT_THROW(create(), std::runtime_error);
      break;
    case FaultKind::kDerivedRuntimeError:
      EXPECT_THROW(create(), InjectedHostFault);
      break;
    case FaultKind::kBadAlloc:
      EXPECT_THROW(create(), std::bad_alloc);
      break;
  }
  ASSERT_TRUE(plan.fired());
  EXPECT_EQ(plan.calls()[plan.firedAt()].op, HostOp::kRegisterObjectSource);
  EXPECT_TRUE(manager.sources("CBCK").empty());

  std::unique_ptr<IModelAgent> const agent(create());
  ASSERT_TRUE(agent);
  EXPECT_EQ(manager.sources("CBCK").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RegistrationFault, ::testing::ValuesIn(kEveryFaultKind),
                         ::testing::PrintToStringParamName());

}  // namespace
