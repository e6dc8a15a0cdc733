#ifndef VORN_TOOLS_REPLAY_TAPE_REPLAY_H_
#define VORN_TOOLS_REPLAY_TAPE_REPLAY_H_

#include <functional>
#include <memory>
#include <string>

#include "host/CallbackPool.h"
#include "host/DependencyManager.h"
#include "host/IBasicRules.h"
#include "host/IModelAgent.h"
#include "tools/replay/Tape.h"

// Makes the agent played to: the plug-in's "CallbackDependency" agent, made
// by its factory from the rules, the manager and the pool, or null.
// REQUIRES of the agent: the three outlive it.
using MakeAgent = std::function<std::unique_ptr<IModelAgent>(
    IBasicRules const& rules, DependencyManager& manager, CallbackPool& pool)>;

// The plug-in's agent, as the replayer plays to it; defined once for each
// build of the replayer (tools/replay/plugInAgent.cpp for the one shipped).
MakeAgent replayedAgent();

// Plays `tape` back to the agent that `makeAgent` makes, on a host made of
// the tape: the agent is made with to a model, a pool and a
// dependency manager that answer each call of the plug-in as the tape
// recorded it, and the host's calls of the tape (execute, the node source's
// and the nodes' operations, the entries a visit presents) are made again,
// in order. A call the plug-in now makes gets the answer recorded for the
// same call with the same arguments, the first time for the first such
// call, and so on; a call the tape never saw gets an empty answer. An
// exception the tape recorded is thrown again as a std::runtime_error. The
// host of the replay keeps its promises where the tape's did not: it never
// gives an empty object or entries pointer, which the plug-in would use.
//
// Returns the tape of the replay, recorded through the same decorators as
// the tape itself. Throws TapeError for a tape whose values cannot be read
// back, std::runtime_error when `makeAgent` makes no agent, and
// std::bad_alloc.
std::string replayTape(Tape const& tape, std::string const& name, MakeAgent const& makeAgent);

#endif  // VORN_TOOLS_REPLAY_TAPE_REPLAY_H_
