#ifndef VORN_TOOLS_REPLAY_TAPE_COMPARE_H_
#define VORN_TOOLS_REPLAY_TAPE_COMPARE_H_

#include <cstddef>
#include <optional>
#include <string>

#include "tools/replay/Tape.h"

// The first place where two tapes of one run differ.
struct TapeDifference {
  std::size_t expectedCall = 0;  // the call, or for a log line the last call before it
  std::size_t actualCall = 0;
  std::string expected;  // the record, as text; "nothing" past the end
  std::string actual;
};

// Compares the records of `actual` with those of `expected`, in order,
// except where the order comes from the iteration of an unordered set:
// the visits of the changed parameters (an IModelData::getObject and the
// IModelObject::getEntries and IModelEntries::apply after it) and the work
// for each object of a change or of the remembered ones (a pool's
// CallbackPool::getCallbackNamesWithAspect or getNewCallbackNamesWithAspect
// answer, with the log line just before it and the getCallback and
// nodeChanged calls after it). Such iterations, next to each other inside
// one call, are compared as a multiset, and so are the members of the set
// that IModelChange::changedParameters gives. Call numbers are not
// compared.
std::optional<TapeDifference> compareTapes(Tape const& expected, Tape const& actual);

#endif  // VORN_TOOLS_REPLAY_TAPE_COMPARE_H_
