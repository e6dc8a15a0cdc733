/*
 * Expands a pattern breadth first: each level visits the model below every path in `current` and
 * gathers the matches in `next`, which then becomes `current`.
 */
#include "updateable/resolveObjectPattern.h"

#include <iterator>
#include <string>

#include "model/AcceptAny.h"
#include "model/Applyable.h"
#include "model/CollectByTypeWithIterator.h"
#include "model/ModelEntryT.h"
#include "model/ParameterValue.h"
#include "model/StateApplyable.h"
#include "model/visitObject.h"

std::vector<ObjectPath> resolveObjectPattern(IModelData const& modelData,
                                             ObjectPath const& pattern) {
  using Entry = ModelEntryT<ParameterValue>;
  using Collect = CollectByTypeWithIterator<std::back_insert_iterator<std::vector<ObjectPath>>>;
  using Visitor = StateApplyable<Collect, kEntriesBelowSelector, AcceptAny<Entry>>;

  std::vector<ObjectPath> current;
  // Must precede the seeding below, or an empty pattern would return the root.
  if (pattern.getLevels().empty())
    return current;
  current.emplace_back(kRootPathText);
  std::vector<ObjectPath> next;
  for (ObjectPath::Level const& level : pattern.getLevels()) {
    // After a swap `next` holds the previous level's paths, which would otherwise mix with the new
    // matches.
    next.clear();
    for (ObjectPath const& path : current) {
      visitObject(modelData, path,
                  Applyable<Entry>(Visitor(Collect(level.second, std::back_inserter(next)),
                                           AcceptAny<Entry>())));
    }
    current.swap(next);
  }
  return current;
}
