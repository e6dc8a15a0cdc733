#ifndef VORN_TESTS_CONFORMANCE_BROKEN_MANAGER_H_
#define VORN_TESTS_CONFORMANCE_BROKEN_MANAGER_H_

#include <deque>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "conformance/HostBreak.h"
#include "host/IUpdateable.h"
#include "host/IUpdateableObjectSource.h"
#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "inmemory/PropagatingDependencyManager.h"

// The in-memory dependency manager with one of the breaks that concern the
// manager built in; with any other break it is the manager as it is.
class BrokenManager : public PropagatingDependencyManager {
 public:
  // `changeSets` holds the sets of the host's changes, the last one last,
  // which kRewritesSetInNodeChanged clears; it outlives the manager.
  explicit BrokenManager(HostBreak broken,
                         std::deque<std::unordered_set<ParameterPath>>* changeSets = nullptr)
      : break_(broken), changeSets_(changeSets) {}

  // kManagerDeletesNodes: deletes the nodes its runs fetched.
  ~BrokenManager() override;

  void registerObjectSource(std::string const& nodeType, IUpdateableObjectSource& source) override;
  void nodeChanged(bool existing, NodeInfo const& info) override;

  // Runs a pass, broken as the break says.
  void run(std::vector<NodeInfo> const& changed);

 private:
  HostBreak break_;
  std::deque<std::unordered_set<ParameterPath>>* changeSets_;
  std::vector<std::pair<std::string, IUpdateableObjectSource*>> given_;  // every registration
  std::set<IUpdateable*> fetched_;
};

#endif  // VORN_TESTS_CONFORMANCE_BROKEN_MANAGER_H_
