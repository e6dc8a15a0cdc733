/*
 * Times the refresh of the nodes of one object's expression parameters, with the source on one
 * side and, on the other, one direct visit and one name lookup per parameter. Both sides go over
 * the same paths in the same model, and a flag that the baseline updates fails the run if a
 * parameter was found without its expression.
 */
#include "expressionNodeBenchmarks.h"

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "FindExpression.h"
#include "benchmarkPairs.h"
#include "host/ParameterPath.h"
#include "inmemory/ExpressionNodeSource.h"
#include "inmemory/InMemoryModel.h"
#include "model/AcceptAny.h"
#include "model/Applyable.h"
#include "model/Expression.h"
#include "model/ModelEntryT.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"
#include "model/StateApplyable.h"
#include "model/visitObject.h"

namespace {

using Entry = ModelEntryT<ParameterValue>;

// One object of `parameters` expression parameters, whose nodes the source
// already holds, refreshed parameter by parameter: by the source, and by
// the same visits and node-name lookups made directly.
void refreshOneObject(benchmark::State& state) {
  using Visitor = StateApplyable<FindExpression, 0, AcceptAny<Entry>>;
  int const parameters = static_cast<int>(state.range(0));
  InMemoryModel model;
  ObjectPath const object("/Plant:p0/Pump:u0");
  std::vector<ParameterPath> paths;
  std::map<std::string, bool> names;
  for (int i = 0; i < parameters; ++i) {
    paths.emplace_back(object, "e" + std::to_string(i));
    model.setParameter(paths.back(), RealParameter(Expression{"ref.speed * 0.5 + offset"}));
    names[paths.back().str()] = true;
  }
  ExpressionNodeSource source(model);
  // Refreshes each path once untimed, so that the timed calls meet parameters the source has seen
  // before.
  for (ParameterPath const& path : paths)
    source.refresh(path);
  bool allHeld = true;
  measurePair(
      state, "parameter", static_cast<double>(parameters),
      [&] {
        for (ParameterPath const& path : paths)
          source.refresh(path);
      },
      [&] {
        for (ParameterPath const& path : paths) {
          // Stays false if the visitor is not called.
          bool held = false;
          visitObject(
              model, path.getObjectPath(),
              Applyable<Entry>(Visitor(FindExpression(path.getName(), &held), AcceptAny<Entry>())));
          // allHeld comes last so that an earlier failure does not skip the name lookup and make
          // the baseline cheaper.
          allHeld = held && names.count(path.str()) == 1 && allHeld;
        }
      });
  if (!allHeld)
    state.SkipWithError("the baseline found a parameter without its expression");
}

}  // namespace

void registerExpressionNodeBenchmarks() {
  registerPairs("expressionNodeRefresh", refreshOneObject, {1000, 10000});
}
