#ifndef VORN_TOOLS_REPLAY_TAPE_TRACE_H_
#define VORN_TOOLS_REPLAY_TAPE_TRACE_H_

#include <functional>
#include <string>

#include "inmemory/DependencyGraph.h"
#include "tools/replay/Tape.h"
#include "tools/scenario/Trace.h"

// What a tape tells of a run, step by step in the runner's terms: one step
// for each IModelAgent::execute the host made, with the host's calls that
// followed it up to the next one. A step holds
//
//  - the parameters the change gave (changedParameters()), sorted;
//  - the log lines (when the tape holds them) and the announcements, in
//    order;
//  - the plug-in's nodes the host updated, in order, each with its causes:
//    its announcements in the step, placed by the log lines before them as
//    the runner places them, and those of the parents it had found
//    (findParents()) before the step that the change changed;
//  - the callbacks the plug-in marked pending, and every callback's
//    affected parameters as the plug-in last handed them, both in the order
//    the tape first met the callbacks (the runner uses the pool's order).
//
// Each step goes to `onStep`, in order, with the graph that the tape tells
// of after it: the plug-in's nodes the host was given
// (createUpdateableObject), each linked below the parents it last found
// (findParents). The graph is valid during the call only.
//
// What the tape cannot know is left out, not guessed: the host's own graph
// beyond those parents and the nodes of its own it updated, the titles of
// the steps ("change N" instead), failures, and callbacks the plug-in never
// fetched. Throws TapeError for a value of the tape that cannot be read
// back, and what `onStep` throws.
void traceOfTape(Tape const& tape, std::string const& name,
                 std::function<void(Trace::Step const&, DependencyGraph const&)> const& onStep);

// Whether the tape tells of a callback named `name`: the plug-in asked the
// pool for it, announced its node or called it.
bool tapeNamesCallback(Tape const& tape, std::string const& name);

// The sentence a trace of a tape opens with, saying what it leaves out.
extern char const kTapeTraceDescription[];

#endif  // VORN_TOOLS_REPLAY_TAPE_TRACE_H_
