#ifndef VORN_TESTS_SUPPORT_CALLBACK_DEPENDENCY_AGENT_TEST_PEER_H_
#define VORN_TESTS_SUPPORT_CALLBACK_DEPENDENCY_AGENT_TEST_PEER_H_

#include <unordered_set>

#include "agent/CallbackDependencyAgent.h"
#include "host/IModelData.h"
#include "host/ParameterPath.h"
#include "model/ObjectPath.h"

// Lets tests reach the private overloads of a CallbackDependencyAgent that
// doExecute() does not pass through, and the objects it remembers.
class CallbackDependencyAgentTestPeer {
 public:
  static void notifyChanges(CallbackDependencyAgent& agent,
                            std::unordered_set<ParameterPath> const& exprParams,
                            IModelData const& data) {
    agent.notifyChanges(exprParams, data);
  }

  static void notifyChangesForExistingCallbacks(CallbackDependencyAgent& agent,
                                                std::unordered_set<ObjectPath> const& objects,
                                                IModelData const& data) {
    agent.notifyChangesForExistingCallbacks(objects, data);
  }

  static void storeExprObjects(CallbackDependencyAgent& agent,
                               std::unordered_set<ObjectPath> const& objects) {
    agent.storeExprObjects(objects);
  }

  static std::unordered_set<ObjectPath> const& exprObjects(CallbackDependencyAgent const& agent) {
    return agent.exprObjects;
  }
};

#endif  // VORN_TESTS_SUPPORT_CALLBACK_DEPENDENCY_AGENT_TEST_PEER_H_
