/*
 * Forwards static calls to private members of a CallbackDependencyAgent, so that a test can drive
 * one step of its change handling without a whole run. The agent comes first in each call and the
 * other arguments go on unchanged; the peer itself holds no state. What a call leaves behind stays
 * in the agent, so calls on the same agent build on each other. This compiles only while the agent
 * grants this class access to its private members.
 */
#ifndef VORN_TESTS_SUPPORT_CALLBACK_DEPENDENCY_AGENT_TEST_PEER_H_
#define VORN_TESTS_SUPPORT_CALLBACK_DEPENDENCY_AGENT_TEST_PEER_H_

#include <string>
#include <unordered_set>
#include <vector>

#include "agent/CallbackDependencyAgent.h"
#include "host/IModelData.h"
#include "host/ParameterPath.h"
#include "model/ObjectPath.h"

// Lets tests reach every private change operation of a
// CallbackDependencyAgent, and the objects it remembers.
class CallbackDependencyAgentTestPeer {
 public:
  static void notifyChange(CallbackDependencyAgent& agent, std::string const& callbackName,
                           IModelData const& data) {
    agent.notifyChange(callbackName, data);
  }

  // The type of the second argument alone picks among the three overloads. An empty braced list
  // fits all of them and is ambiguous, so a test has to name the container type.
  static void notifyChanges(CallbackDependencyAgent& agent,
                            std::unordered_set<ParameterPath> const& exprParams,
                            IModelData const& data) {
    agent.notifyChanges(exprParams, data);
  }

  static void notifyChanges(CallbackDependencyAgent& agent,
                            std::unordered_set<ObjectPath> const& objects, IModelData const& data) {
    agent.notifyChanges(objects, data);
  }

  static void notifyChanges(CallbackDependencyAgent& agent,
                            std::vector<std::string> const& callbackNames,
                            IModelData const& data) {
    agent.notifyChanges(callbackNames, data);
  }

  static void notifyChangesForExistingCallbacks(CallbackDependencyAgent& agent,
                                                std::unordered_set<ObjectPath> const& objects,
                                                IModelData const& data) {
    agent.notifyChangesForExistingCallbacks(objects, data);
  }

  static void notifyChangesForExistingCallbacks(CallbackDependencyAgent& agent,
                                                ObjectPath const& object, IModelData const& data) {
    agent.notifyChangesForExistingCallbacks(object, data);
  }

  static void notifyChangesForNewCallbacks(CallbackDependencyAgent& agent,
                                           std::unordered_set<ObjectPath> const& objects,
                                           IModelData const& data) {
    agent.notifyChangesForNewCallbacks(objects, data);
  }

  // Takes no object, so the caller cannot narrow what the agent looks at.
  static void notifyChangesForNewCallbacks(CallbackDependencyAgent& agent,
                                           IModelData const& data) {
    agent.notifyChangesForNewCallbacks(data);
  }

  static void notifyChangesForNewCallbacks(CallbackDependencyAgent& agent,
                                           ObjectPath const& object, IModelData const& data) {
    agent.notifyChangesForNewCallbacks(object, data);
  }

  static void storeExprObjects(CallbackDependencyAgent& agent,
                               std::unordered_set<ObjectPath> const& objects) {
    agent.storeExprObjects(objects);
  }

  // Refers to the agent's own set, not to a copy: it shows later changes, and must not be used
  // once the agent is gone.
  static std::unordered_set<ObjectPath> const& exprObjects(CallbackDependencyAgent const& agent) {
    return agent.exprObjects;
  }
};

#endif  // VORN_TESTS_SUPPORT_CALLBACK_DEPENDENCY_AGENT_TEST_PEER_H_
