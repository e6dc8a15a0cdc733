#ifndef VORN_TOOLS_REPLAY_TAPE_COMPARE_H_
#define VORN_TOOLS_REPLAY_TAPE_COMPARE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tools/replay/Tape.h"

// Where two tapes of one run first differ, and how many more differences
// follow.
struct TapeDifference {
  std::size_t expectedCall = 0;  // the call, or for a log line the last call before it
  std::size_t actualCall = 0;
  std::string expected;  // the record, as text; "nothing" past the end
  std::string actual;
  std::size_t step = 0;      // the host's IModelAgent::execute it is in, from 1; 0 before the first
  std::size_t stepCall = 0;  // that execute's call number on the tape
  std::string round;         // the loop it is in ("the round of the new callbacks"), or the
                             // host's call outside execute ("the host's IUpdateable::update
                             // of CBCK c"), or empty
  std::string object;        // the object of the loop's iteration it is in, or empty
  std::vector<std::string> context;  // the records just before it on the tape, "call N: RECORD"
  std::size_t further = 0;           // the records that differ besides this one
};

// Compares the records of `actual` with those of `expected`: what a host
// can observe in order, and in no order what comes from iterating an
// unordered set. Inside each IModelAgent::execute that the host made outside
// any other call, the plug-in's loops over a set are
//
//  - the visits of the changed parameters: an IModelData::getObject with
//    the IModelObject::getEntries and IModelEntries::apply after it;
//  - the round of the existing callbacks and the round of the new ones: a
//    CallbackPool::getCallbackNamesWithAspect (or getNewCallbackNamesWithAspect)
//    with the log line just before it and the getCallback and nodeChanged
//    calls after it, one iteration for each object.
//
// The iterations of one loop compare as a multiset, each iteration in its
// own order and with every record inside its calls, but its nodeChanged
// calls without their `existing` flag and what the host did inside them;
// instead, each node's announcements over the loop, with their flags and
// what the host did inside them (which may depend on the flag), compare in
// order: which iteration comes first decides which announcement is the
// first, not how many there are or what they say. The members of the set
// IModelChange::changedParameters gives compare as a multiset. Everything else, parent discovery's
// visits included, compares in order. Call numbers are not compared.
//
// After a difference the comparison picks up again where the two tapes agree
// once more (two records alike in a row, within a few records) and counts
// every record that differs; the difference returned is the one earliest on
// `expected`.
std::optional<TapeDifference> compareTapes(Tape const& expected, Tape const& actual);

// The replayer's report of `difference` on the tape named `name`, lines
// ended by a line feed, every text escaped for a terminal.
std::string differenceReport(TapeDifference const& difference, std::string const& name);

#endif  // VORN_TOOLS_REPLAY_TAPE_COMPARE_H_
