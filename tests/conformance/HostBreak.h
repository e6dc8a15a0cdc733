#ifndef VORN_TESTS_CONFORMANCE_HOST_BREAK_H_
#define VORN_TESTS_CONFORMANCE_HOST_BREAK_H_

// The promise a broken host stand-in breaks, and how.
enum class HostBreak {
  kNone,                            // the in-memory host as it is
  kSelectorZeroPresentsTwoEntries,  // the own entry, twice
  kSelectorZeroPresentsTheRoot,     // the root's entry instead of the own
  kAppliesVisitorsLater,            // keeps the visitor and applies it at the next visit
  kSelectorThreePresentsItself,     // the own entry beside the entries below
  kSelectorThreePresentsNothing,    //
  kNoObjectForAnUnknownPath,        // getObject() gives an empty pointer
  kNoEntriesForAnUnknownPath,       // getEntries() gives an empty pointer
  kStaleEntries,                    // presents each object as it was first seen
  kChangesShareOneSet,              // every change lists the parameters of the last one made
  kUnknownNameGivesACallback,       // getCallback() of an unknown name gives the first callback
  kClearKeepsTypedNewNames,         // typed aspects still list the new callbacks
  kReusesNames,                     // a removed callback's name goes to the next one added
  kManagerDeletesNodes,             // the manager deletes the nodes it fetched when it goes
  kManagerKeepsWithdrawnSources,    // the manager goes on asking sources it was given
  kManagerFetchesWhileAnnounced,    // nodeChanged() fetches the node at once
  kManagerRunsOnAnotherThread,      // the pass runs on a thread of its own
  kFreshCallbackPerCall,            // getCallback() gives a fresh copy of the callback and drops it
  kRewritesSetInNodeChanged,        // nodeChanged() clears the last change's set for the next one
  kFreesModelDataOnEdit,            // an edit replaces the model data handed out and frees it
  kListsANameItLacks,               // lists a callback "ghost" that getCallback() does not give
};

#endif  // VORN_TESTS_CONFORMANCE_HOST_BREAK_H_
