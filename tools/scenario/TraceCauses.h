#ifndef VORN_TOOLS_SCENARIO_TRACE_CAUSES_H_
#define VORN_TOOLS_SCENARIO_TRACE_CAUSES_H_

#include <vector>

#include "host/DependencyManager.h"
#include "inmemory/PropagatingDependencyManager.h"
#include "tools/scenario/LogCapture.h"
#include "tools/scenario/Trace.h"

// The causes of `pass`'s updates, one per node of pass.updated, with each
// announcement placed: the object and the round come from the last of the
// library's "notifying changes for: OBJECT" log lines (at level 5) of
// notifyChangesForExistingCallbacks or notifyChangesForNewCallbacks before
// the announcement, `lines` being stamped with the number of `announcements`
// made before each. An announcement with no such line before it, or one the
// pass counts that `announcements` does not hold, gets Round::kUnknown.
std::vector<Trace::Causes> traceCauses(
    PropagatingDependencyManager::PassResult const& pass,
    std::vector<LogCapture::Line> const& lines,
    std::vector<DependencyManager::Announcement> const& announcements);

#endif  // VORN_TOOLS_SCENARIO_TRACE_CAUSES_H_
