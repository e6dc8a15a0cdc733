#ifndef VORN_UPDATEABLE_RESOLVE_OBJECT_PATTERN_H_
#define VORN_UPDATEABLE_RESOLVE_OBJECT_PATTERN_H_

#include <vector>

#include "host/IModelData.h"
#include "model/ObjectPath.h"

// The objects that `pattern` designates, found level by level from the root
// "/": at each level, the objects that the host presents below each object
// found so far (selector 3) whose type text equals the level's `second`; the
// level's `first` has no effect. The result holds the matches of the last
// level, in the order found, duplicates kept. A pattern without levels
// designates nothing, not even the root. Catches nothing: throws what the
// visits throw.
std::vector<ObjectPath> resolveObjectPattern(IModelData const& modelData,
                                             ObjectPath const& pattern);

#endif  // VORN_UPDATEABLE_RESOLVE_OBJECT_PATTERN_H_
